/*
 * Reads the input from a stream into a RouteInfo and exercises each route that it then holds,
 * which may be none.
 */
#include "common/ext/orvik/routing/RouteInfo.h"
#include "common/src/io/MemoryStreams.h"
#include "fuzz/Fuzz.h"
#include "tests/support/routing/RouteFixtures.h"

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik::Routing;
    IO::ByteArrayInputStream in(IO::ByteSpan(data, size));
    RouteInfo info;
    info.readFromStream(in);
    for (const auto& route : info.getRoutes())
        Testing::exercise(route);
    return 0;
}
