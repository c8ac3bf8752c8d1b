/*
 * Parses the input as route markup and exercises each route; a failed parse counts as an empty
 * list.
 */
#include "common/ext/orvik/routing/formats/RouteVMapsMLParser.h"
#include "fuzz/Fuzz.h"
#include "tests/support/routing/RouteFixtures.h"

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik::Routing;
    for (const auto& route : RouteVMapsMLParser::parse({data, size}).value_or(Routes()))
        Testing::exercise(route);
    return 0;
}
