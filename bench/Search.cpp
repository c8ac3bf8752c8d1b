// A reply of 1,000 houses and 20 full organisations, and one of ten times as many, parsed and written for Java, against
// the parse alone.

#include "bench/XmlFloors.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/io/XmlUtils.h"
#include "search/GeoSearchParser.h"
#include "search/SearchHostRequest.h"
#include "tests/support/Checkout.h"
#include "tests/support/TemporaryFolder.h"

#include <tinyxml.h>

#include <tuple>

namespace {

/// The fuzzer's seed, which has one street and one organisation with everything, filled up.
std::string sampleReply(int houses, int organizations)
{
    std::string reply = Testing::readFile(Testing::sourceFolder() / "fuzz/seeds/search/full.xml");
    for (int house = 1; house < houses; ++house) {
        reply.insert(reply.find("</houses>"),
                     Text::format("<house ll=\"52.%06d,20.%06d\">%d</house>", house * 37, house * 53, house));
    }
    const size_t first = reply.rfind("<object");
    const std::string organization = reply.substr(first, reply.find("</organizations>") - first);
    for (int count = 1; count < organizations; ++count)
        reply.insert(first, organization);
    return reply;
}

void measure(const char* size, int houses, int organizations, int rounds)
{
    const std::string reply = sampleReply(houses, organizations);
    const auto engine = [&] {
        TiXmlDocument document;
        GeoSearch::GeoSearchResult result;
        if (!Util::XmlUtils::load(IO::asBytes(reply), true, GeoSearch::SearchHostRequest::REPLY_CAP, document) ||
            !GeoSearch::GeoSearchParser().parse(document, result, true, true) ||
            std::ssize(result.organizations) != organizations ||
            std::ssize(result.addresses[0]->getHouses()->houses) != houses)
            std::abort();
        IO::ByteArrayOutputStream record;
        result.writeToStream(record);
    };
    engine();
    Bench::reportAgainstParsers("search", size, engine, reply, rounds);
}

} // namespace

int main()
{
    measure("", 1000, 20, 200);
    measure("-tenfold", 10'000, 200, 20);
}
