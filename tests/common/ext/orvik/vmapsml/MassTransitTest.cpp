/*
 * Transit metadata is written as markup strings, parsed inside a whole document and checked as
 * typed objects, as stream bytes or as an error description. The small builders make the elements,
 * parseMetaData sets one into a point's properties, and MassTransitDelegate carries it from the
 * document parser to VMapsMLMetaDataParser. The delegate also registers the transit namespace and
 * marks the metadata as handled.
 */
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/MetaData/MassTransitMetaData.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaDataParser.h"
#include "common/src/io/MemoryStreams.h"
#include "tests/common/ext/orvik/vmapsml/Markup.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace Orvik {
namespace {

using namespace Testing::Markup;

struct MassTransitDelegate : VMapsMLEmptyDelegate {
    VMapsMLMetaData::SharedPtr createMetaDataWithTag(const TiXmlElement* element, const VMapsMLStyles::SharedPtr&,
                                                     const VMapsMLErrorCollector::SharedPtr& errors,
                                                     bool* handled) override
    {
        *handled = true;
        // shared_from_this needs a shared pointer that already owns the delegate, so it has to be
        // created with make_shared, as parseMetaData does.
        return VMapsMLMetaDataParser::createWithTag(element->FirstChildElement(), shared_from_this(), errors);
    }

    void registerNamespaces(StringToStringMap* uriToPrefix, const VMapsMLErrorCollector::SharedPtr&) override
    {
        uriToPrefix->emplace(MT_NAMESPACE, MT_PREFIX);
    }
};

/// The second property would fail if it were read.
Parse parseMetaData(const std::string& element)
{
    // An empty StopMetaData has no id, which is reported as VMapsMLTagMissedError, so the tests
    // that expect an empty error would notice if it were parsed.
    const std::string properties =
        tag("gml:metaDataProperty", element) + tag("gml:metaDataProperty", "<mt:StopMetaData/>");
    return Parse(document(collection(point(properties))), vboost::make_shared<MassTransitDelegate>());
}

// The empty cost meets the segment's demand for one, so segment("") still fails, but for want of a
// type element.
std::string segment(const std::string& content)
{
    return tag("mt:SegmentMetaData", "<mt:Cost/>" + content);
}

std::string path(const std::string& cost)
{
    return tag("mt:PathDescription", tag("mt:hash", "h") + tag("mt:Cost", cost));
}

std::string transport(const std::string& type, const std::string& rest = "")
{
    return tag("mt:Transport", tag("mt:id", "12") + tag("mt:name", "A") + tag("mt:type", type) + rest);
}

TEST(MassTransit, PathHasItsCost)
{
    const Parse parse =
        parseMetaData(path(tag("mt:time", "1260") + tag("mt:walkingDist", "350.5") + tag("mt:transfers", "-1")));
    const auto* description = parse.member().firstMetaData<VMapsMLPathDesctiprtion>();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->hash, "h");
    EXPECT_EQ(description->cost->time, 1260);
    EXPECT_EQ(description->cost->walkingDist, 350.5);
    // The text -1 is not refused but comes out as 2^32 - 1.
    EXPECT_EQ(description->cost->transfers, 4294967295U);
}

TEST(MassTransit, SegmentTypeGoesByPrecedenceNotByOrder)
{
    // In the mixed cases the losing element stands first, so taking the first one found would
    // fail. Walk beats wait, wait and transfer beat taxi, and transport beats walk.
    const std::pair<std::string, VMapsMLPTSegmentType> cases[] = {
        {"<mt:Wait/><mt:Walk/>", VMapsMLPTSegmentType::WALK},
        {"<mt:Taxi/><mt:Wait/>", VMapsMLPTSegmentType::WAIT},
        {"<mt:Taxi/><mt:Transfer/>", VMapsMLPTSegmentType::TRANSFER},
        {"<mt:Taxi/>", VMapsMLPTSegmentType::TAXI},
        {"<mt:Walk/>" + transport("bus"), VMapsMLPTSegmentType::TRANSPORT},
    };
    for (const auto& [content, type] : cases)
        EXPECT_EQ(parseMetaData(segment(content)).member().firstMetaData<VMapsMLSegmentMetaData>()->segmentType, type);
}

TEST(MassTransit, TransportsAreStoredAndRestored)
{
    const Parse parse = parseMetaData(segment(transport("bus", "<mt:Style/>") +
                                              transport("underground", tag("mt:Style", tag("mt:color", "#102030")))));
    IO::ByteArrayOutputStream out;
    for (const auto& line : parse.member().firstMetaData<VMapsMLSegmentMetaData>()->transports)
        line->writeToStream(out);
    EXPECT_EQ(out.bytes(), (IO::Bytes{1, 0, 0, 0, 2, 0, 0, 0, '1', '2', 1, 0, 0, 0, 'A', 0, //
                                      0, 0, 0, 0, 2, 0, 0, 0, '1', '2', 1, 0, 0, 0, 'A', 1, 0xFF, 0x30, 0x20, 0x10}));

    IO::ByteArrayInputStream in(out.bytes());
    IO::ByteArrayOutputStream again;
    // Both records are read from one stream, so taking a byte too many or too few for the first
    // would spoil the second.
    for (int i = 0; i < 2; ++i) {
        VMapsMLPTTransport restored;
        restored.readFromStream(in);
        restored.writeToStream(again);
    }
    EXPECT_EQ(again.bytes(), out.bytes());
}

TEST(MassTransit, FaultsFailTheDocumentButUnknownElementsDoNot)
{
    // A tag must be there before its content counts: an empty name beside a good id is a format
    // error, but without the id the same empty name gives the missing tag. Type names are
    // case-sensitive, so Bus in the second transport fails the whole segment.
    const std::pair<std::string, const char*> cases[] = {
        {"<mt:Transport/>", ""},
        {tag("mt:StopMetaData", tag("mt:id", "1") + tag("mt:name", "Quay")), ""},
        {tag("mt:StopMetaData", tag("mt:id", "1") + "<mt:name/>"), "VMapsMLInvalidFormatError"},
        {tag("mt:StopMetaData", "<mt:name/>"), "VMapsMLTagMissedError"},
        {"<mt:ResponseDescription/>", "VMapsMLTagMissedError"},
        {path("<mt:time/>"), "VMapsMLInvalidFormatError"},
        {path(tag("mt:transfers", "1.5")), "VMapsMLInvalidFormatError"},
        {tag("mt:SegmentMetaData", "<mt:Walk/>"), "VMapsMLTagMissedError"},
        {segment(""), "VMapsMLTagMissedError"},
        {segment(transport("bus") + transport("Bus")), "VMapsMLInvalidFormatError"},
    };
    for (const auto& [element, error] : cases)
        EXPECT_EQ(parseMetaData(element).error(), error) << element;
}

} // namespace
} // namespace Orvik
