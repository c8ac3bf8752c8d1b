/*
 * Parses the input as a binary route and exercises the route if one results.
 */
#include "common/ext/orvik/routing/formats/RouteBinaryParser.h"
#include "fuzz/Fuzz.h"
#include "tests/support/routing/RouteFixtures.h"

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik::Routing;
    if (const auto route = RouteBinaryParser::parse({data, size}))
        Testing::exercise(route);
    return 0;
}
