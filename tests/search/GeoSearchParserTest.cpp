/*
 * Checks how a search reply in XML becomes a GeoSearchResult, how two results merge, and how a
 * MapObject survives being stored and read again. Most tests change a piece of one full sample
 * reply or write a tiny one, and pass it through parsed. Results are often compared as the bytes
 * they write, so a field that is missing, added or out of order shows up even if no getter is
 * called.
 */
#include "search/GeoSearchParser.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/math/CoordConversion.h"
#include "tests/search/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <tinyxml.h>

namespace {

using GeoSearch::GeoSearchResult;
using Orvik::MapObject;

// Loads the text and parses it; a refused reply gives nullopt. Callers that expect success use
// value(), which throws on nullopt and so ends the test.
std::optional<GeoSearchResult> parsed(const std::string& reply, bool withMeta = true, bool withShowPoint = true)
{
    TiXmlDocument document;
    EXPECT_TRUE(Util::XmlUtils::load(reply, document));
    GeoSearchResult result;
    const bool read = GeoSearch::GeoSearchParser().parse(document, result, withMeta, withShowPoint);
    return read ? std::optional(result) : std::nullopt;
}

TEST(GeoSearchParser, AFullReplyBecomesTheRecordThatJavaReads)
{
    const Vertex2i centre = CoordConversion::toXY({52, 20});
    const Vertex2i house = CoordConversion::toXY({52.5, 20.25});

    // clang-format off
    Record expected;
    // The C++ type of each item decides how it is written: 1 is an int, true a bool and 4.5F a
    // float. Changing a literal's type changes the bytes even where the value looks the same.
    expected << true << 1
        << 2 << centre.x << centre.y << "Mill Lane" << "Town" << "street" << 999
        << true << 17 << 1 << "12" << 2 << house.x << house.y << "mill";
    expected << 1
        << 2 << centre.x << centre.y << "Otter" << "" << "organization" << 16
        << "42" << "Otter" << "1 Mill Lane" << "AW1" << "AW1 1 Mill Lane"
        << 1 << "u1"
        << 1 << "fax" << "office" << "555"
        << 1 << "Cafe"
        << "" << "Buy" << "" << 1 << "d1" << "au"
        << true
        << true << 10 << 4 << 4.5F
        << 3
            << 0 << "e" << "E" << 2 << "a" << "A" << "" << "B"
            << 1 << "t" << "T" << "" << "" << true
            << 2 << "b" << "" << true << false
        << true << 1 << "Daily" << 2
            << 0x3F << 1 << 0 << 0 << 0 << 0 << 18 << 0 << 0
            << 0x40 << 2 << 2 << 0 << 0 << 0 << 0 << 0 << 0 << 1 << 0 << 0 << 0 << 0 << 0 << 0
            << 0 << true << 9 << 5 << 0
        << 1 << true << "Guide" << false << 1 << true << "h";
    expected << 2 << "Cafe" << ""
        << 3 << 2 << 7 << 0
        << true << 2 << centre.x << centre.y << 17 << true
        << 0 << true;
    // clang-format on

    const Testing::LogCapture log;
    EXPECT_EQ(recordOf(parsed(fullSearchReply()).value()), expected.bytes);
    EXPECT_EQ(log.text(), "GeoSearchParser::parseAddressesOrOrganizations()[wrong 'left' attribute]\n");
}

TEST(GeoSearchParser, OneBadPieceFailsTheWholeReply)
{
    // Each row makes one replacement in the full reply and names the message it must cause.
    // Patterns such as "meta>" omit the opening bracket, so that start and end tag change together
    // and the document still loads; the failure then comes from the parser and not from broken
    // XML. The "nan" row is there because common number readers accept that word.
    const struct {
        const char* from;
        const char* to;
        const char* logged;
    } cases[] = {
        {"result>", "other>", "[no root tag]"},
        {"author>", "other>", "[no author tag]"},
        {"source id=\"s\"", "source", "[no id attr in source]"},
        {"meta>", "other>", "[no 'meta' tag]"},
        {"defaultview>", "other>", "[no defaultview tag]"},
        {">addresses<", ">Addresses<", "[unexpected defaultview value: Addresses]"},
        {"<showpoint", "<other", "[no 'showpoint']"},
        {"center=\"52,20\"", "", "[Could not parse ll: ]"},
        {"52.5,20.25", "52.5", "[Could not parse ll: 52.5]"},
        {"52.5,20.25", "52.5,nan", "[Could not parse ll: 52.5,nan]"},
        {"housesRequest", "other", "[no 'housesRequest' within address object]"},
        {"\"mill\"", "\"\"", "[empty 'housesRequest' within address object]"},
        {"houses zoomid", "houses other", "[Could not parse addresses]"},
        {"<unavailable/><twentyFourHours/>", "", "[Could not parse organizations]"},
        {"<text>Buy</text>", "<text/>", "[Could not parse organizations]"},
        {"<score>4.5</score>", "", "[Could not parse organizations]"},
        {"\"enum\"", "\"list\"", "[unexpected feature type: list]"},
        {"\"enum\"", "\"text\"", "[Could be the only one value within text or bool feature]"},
        {"#s", "s", "[unknown source: s]"},
    };
    for (const auto& [from, to, logged] : cases) {
        // A new capture for each row keeps the message of an earlier row from satisfying this one.
        const Testing::LogCapture log;
        EXPECT_FALSE(parsed(replaced(fullSearchReply(), from, to))) << from;
        EXPECT_THAT(log.text(), testing::HasSubstr(logged));
    }
}

TEST(GeoSearchParser, WhatWasNotAskedForIsNotNeeded)
{
    EXPECT_FALSE(parsed("<result/>", false).value().hasMetaInfo);
    EXPECT_FALSE(parsed(fullSearchReply(), true, false).value().showPoint);

    const auto bare = parsed("<result><organizations><object ll='1,2'/></organizations></result>", false);
    EXPECT_FALSE(bare.value().organizations.at(0)->isUnverified());
}

TEST(GeoSearchParser, WhatTheReplyLeavesOutReadsAsNothing)
{
    // The zoom is a word instead of a number and reads as 0, the focus is absent and reads as
    // false, and the feature has no value.
    const GeoSearchResult result = parsed("<result><meta><defaultview>organizations</defaultview>"
                                          "<showpoint center='1,2' zoom='near'/></meta><organizations>"
                                          "<object ll='1,2'><features><feature type='bool' id='b'/></features>"
                                          "</object></organizations></result>")
                                       .value();
    EXPECT_EQ(result.showPoint->zoom, 0);
    EXPECT_FALSE(result.showPoint->focus);

    const Annotation::Feature& feature = result.organizations.at(0)->getFeatures().at(0);
    EXPECT_EQ(feature.getTextValue(), nullptr);
    Record expected;
    // Compared with the same kind of feature in the full reply, the first bool, its value, is
    // false instead of true.
    expected << 2 << "b" << std::string() << false << false;
    EXPECT_EQ(recordOf(feature), expected.bytes);
}

TEST(GeoSearchResult, MergingAppendsOnlyWhatIsNew)
{
    const auto page = [](const std::string& lists) { return parsed("<result>" + lists + "</result>", false).value(); };
    GeoSearchResult result = parsed(fullSearchReply()).value();
    // Addresses are the same if title and subtitle agree, wherever they lie: "Town" is known
    // already, and the second "Village" repeats the first although its point differs.
    // Organisations go by id, and two without one count as the same. Repeats within the page are
    // dropped as well as those of the earlier result.
    result.merge(page("<addresses found='9' left='1'>"
                      "<object ll='0,0' title='Mill Lane' subtitle='Town'/>"
                      "<object ll='0,0' title='Mill Lane' subtitle='Village'/>"
                      "<object ll='1,1' title='Mill Lane' subtitle='Village'/></addresses>"
                      "<organizations found='8' left='0'>"
                      "<categories><category>Bank</category><category>Cafe</category><category>Bank</category>"
                      "</categories><object ll='0,0' id='42'/><object ll='0,0' id='7'/><object ll='0,0' id='7'/>"
                      "<object ll='0,0'/><object ll='1,1'/></organizations>"));

    std::vector<std::string> keys;
    for (const auto& card : result.addresses)
        keys.push_back(card->getSubtitle());
    for (const auto& card : result.organizations)
        keys.push_back(card->getId());
    EXPECT_THAT(keys, testing::ElementsAre("Town", "Village", "42", "7", ""));
    EXPECT_THAT(result.categories, testing::ElementsAre("Cafe", "", "Bank"));
    // The counts come from the newer page, while the meta information, which the page lacks, stays
    // from the first reply.
    EXPECT_EQ(
        std::tuple(result.addressesFound, result.addressesLeft, result.organizationsFound, result.organizationsLeft),
        std::tuple(9, 1, 8, 0));
    EXPECT_TRUE(result.hasMetaInfo && result.showPoint && result.showList);
}

TEST(MapObject, TheStoredFormCarriesAllButTheSourceLinks)
{
    const GeoSearchResult result = parsed(fullSearchReply()).value();
    const auto restored = [](const MapObject& object, unsigned version) {
        IO::ByteArrayOutputStream out;
        object.write(out);
        IO::ByteArrayInputStream in(out.bytes());
        return vboost::make_shared<MapObject>(in, version);
    };

    const auto& street = *result.addresses[0];
    EXPECT_EQ(recordOf(Annotation::AddressAnnotation(restored(*street.getMapObject(), 7))), recordOf(street));

    MapObject& shop = *result.organizations[0]->getMapObject();
    // The clone is recorded while the shop still has its links. It equals the shop's own record
    // after they are cleared, so cloning leaves them out just as storing does. The card shares the
    // shop object and therefore sees the change.
    const IO::Bytes cloned = recordOf(Annotation::OrganizationAnnotation(shop.clone()));
    shop.setSourceLinks({});
    EXPECT_EQ(cloned, recordOf(*result.organizations[0]));
    EXPECT_EQ(recordOf(Annotation::OrganizationAnnotation(restored(shop, 7))), cloned);
    // The same bytes read as version 6 give no rating, and the hash does not depend on it.
    EXPECT_EQ(restored(shop, 6)->getHash(), shop.getHash());
    EXPECT_FALSE(restored(shop, 6)->getRating());

    // The title is 254 + 2 = 256 bytes long. The last letter takes two bytes and is dropped whole
    // rather than split, and the zoom id still reads correctly.
    shop.setTitle(std::string(254, 'a') + "\xD1\x8F");
    EXPECT_EQ(restored(shop, 7)->getTitle(), std::string(254, 'a'));
    EXPECT_EQ(restored(shop, 7)->getZoomId(), 16u);
}

} // namespace
