/*
 * Parses the input as a protobuf reply and exercises each of the routes that the converter
 * returns.
 */
#include "common/ext/orvik/routing/formats/ProtobufRouteConverter.h"
#include "fuzz/Fuzz.h"
#include "tests/support/routing/RouteFixtures.h"

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik::Routing;
    for (const auto& route : ProtobufRouteConverter::parseProtobuf({data, size}, true))
        Testing::exercise(route);
    return 0;
}
