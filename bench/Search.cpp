// A reply of 1,000 houses and 20 full organisations, parsed and written for Java, against TinyXML's parse alone.

#include "bench/Ratio.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/io/XmlUtils.h"
#include "search/GeoSearchParser.h"
#include "search/SearchHostRequest.h"
#include "tests/support/Checkout.h"
#include "tests/support/TemporaryFolder.h"

#include <tinyxml.h>

namespace {

constexpr int HOUSES = 1000;
constexpr int ORGANIZATIONS = 20;

/// The fuzzer's seed, which has one street and one organisation with everything, filled up.
std::string sampleReply()
{
    std::string reply = Testing::readFile(Testing::sourceFolder() / "fuzz/seeds/search/full.xml");
    for (int house = 1; house < HOUSES; ++house) {
        reply.insert(reply.find("</houses>"),
                     Text::format("<house ll=\"52.%06d,20.%06d\">%d</house>", house * 37, house * 53, house));
    }
    const size_t first = reply.rfind("<object");
    const std::string organization = reply.substr(first, reply.find("</organizations>") - first);
    for (int count = 1; count < ORGANIZATIONS; ++count)
        reply.insert(first, organization);
    return reply;
}

} // namespace

int main()
{
    const std::string reply = sampleReply();
    const auto engine = [&] {
        TiXmlDocument document;
        GeoSearch::GeoSearchResult result;
        if (!Util::XmlUtils::load(IO::asBytes(reply), true, GeoSearch::SearchHostRequest::REPLY_CAP, document) ||
            !GeoSearch::GeoSearchParser().parse(document, result, true, true) ||
            result.organizations.size() != ORGANIZATIONS || result.addresses[0]->getHouses()->houses.size() != HOUSES)
            std::abort();
        IO::ByteArrayOutputStream record;
        result.writeToStream(record);
    };
    const auto floor = [&] { TiXmlDocument().Parse(reply.c_str()); };
    Bench::report("search", Bench::ratioOf(engine, floor, 200), 2.5);
}
