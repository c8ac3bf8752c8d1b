/*
 * Checks reading, writing and comparing map markup, together with the namespace resolver and the
 * image URLs it relies on. Most tests build a text with the Markup helpers, run it through Parse,
 * and look first at the error and then at the objects. The resolver and some readers are also
 * called directly on a TinyXML tree, to see them apart from the full parse. An error collector is
 * shared by pointer, so a test that calls several stages must know which one left the error.
 */
#include "common/ext/orvik/vmapsml/VMapsMLProcessor.h"
#include "common/ext/orvik/vmapsml/VMapsXMLNamespacesResolver.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/io/XmlUtils.h"
#include "tests/common/ext/orvik/vmapsml/Markup.h"
#include "tests/support/Texts.h"

#include <gmock/gmock.h>
#include <tinyxml.h>

#include <cstring>

namespace Orvik {
namespace {

using Testing::repeated;

using namespace Testing::Markup;
using testing::HasSubstr;

// These are compared with the description of the collected error, so they must match it to the
// letter.
constexpr const char* FORMAT = "VMapsMLInvalidFormatError";
constexpr const char* ARGUMENT = "VMapsMLInvalidArgumentError";
constexpr const char* TAG_MISSED = "VMapsMLTagMissedError";
constexpr const char* ATTRIBUTE_MISSED = "VMapsMLAttributeMissedError";

const std::string ENVELOPE =
    tag("gml:boundedBy", tag("gml:Envelope", tag("gml:lowerCorner", "1 2") + tag("gml:upperCorner", "3 4")));

std::string withStyle(const std::string& content, const std::string& attributes = "")
{
    return representation(style("s", content, attributes));
}

std::string withImage(const std::string& url)
{
    return withStyle(tag("repr:iconStyle", tag("repr:href", url)));
}

std::string withRange(const std::string& attributes)
{
    return withStyle(tag("repr:Overwrite", tag("repr:Filter", tag("repr:zoomRange", "", attributes))));
}

// A minimal metadata type that carries one text, enough to see whether foreign metadata survives a
// round trip.
struct Note : VMapsMLMetaData {
    explicit Note(std::string text) : VMapsMLMetaData(VMapsMLMetaDataType::LAYER), text(std::move(text)) {}

    std::string text;
};

struct NoteProcessor : VMapsMLMetaDataProcessor {
    VMapsMLMetaData::SharedPtr createMetaDataWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr&,
                                                     const VMapsMLErrorCollector::SharedPtr&, bool*) override
    {
        // The prefix n is the one registered for urn:notes, not one used in the source text, so
        // this finds a note only after the resolver has renamed the elements. A property without a
        // note yields null.
        const auto text = Util::XmlUtils::findChildText(element, "n:note");
        return text ? vboost::make_shared<Note>(*text) : nullptr;
    }

    void serializeToTag(const VMapsMLMetaData::SharedPtr& metaData, TiXmlElement* element,
                        const VMapsMLDelegate::SharedPtr&, const VMapsMLErrorCollector::SharedPtr&) override
    {
        // The cast is unchecked: it holds as long as the metadata passed in was created by the
        // method above.
        Util::XmlUtils::addTextElement(element, "n:note", static_cast<const Note&>(*metaData).text);
    }
};

TEST(MarkupDocument, ReadsViewPropertiesAndGeometry)
{
    // The two names stand on either side of the description, which shows that names are gathered
    // over all children and keep their order.
    const std::string properties = "<gml:name>a</gml:name><gml:description>d</gml:description><gml:name>b</gml:name>";
    const Parse parse(
        document(representation(style("s", "") + tag("repr:View", tag("repr:mapType", "HYBRID") + ENVELOPE)) +
                 collection(point(properties + styledAs("s"), "37.5 -55.75") + line("1 2 3 4 5e1 inf"))));
    ASSERT_EQ(parse.error(), "");

    const VMapsMLView& view = *parse.result->getRepresentation()->getView();
    EXPECT_EQ(view.getMapType(), VMapsMLMapType::HYBRID);
    EXPECT_EQ(*view.getBoundedByRect(), VMapsMLRect({1, 2}, {3, 4}));

    const auto& place = dynamic_cast<const VMapsMLGeoPoint&>(parse.member(0));
    EXPECT_THAT(place.getNames(), testing::ElementsAre("a", "b"));
    EXPECT_EQ(place.getDescription(), "d");
    // Compares pointers: the object shares the very style held in the document's map instead of a
    // copy.
    EXPECT_EQ(place.getStyle(), parse.result->getStylesMap()->at("s"));
    // The first number of a position is the longitude and the second the latitude.
    EXPECT_EQ(place.getPoint().getLongitude(), 37.5);
    EXPECT_EQ(place.getPoint().getLatitude(), -55.75);
    // Exponents and infinity are accepted as coordinates: "5e1 inf" gives a point at 50 and
    // infinity.
    EXPECT_EQ(dynamic_cast<const VMapsMLLineString&>(parse.member(1)).getPoints(),
              (std::vector<VMapsMLPoint>{{1, 2}, {3, 4}, {50, std::numeric_limits<double>::infinity()}}));
}

TEST(MarkupDocument, AnObjectTakesTheFirstChildOfEachNameWhereverItStands)
{
    // A line before the point, a second description and style, names among the rest, and a nested element and a
    // piece of text that bear the names of children.
    const std::string object = tag(
        "vmaps:GeoObject",
        tag("gml:LineString", tag("gml:posList", "5 6 7 8")) + tag("gml:name", "a") + "gml:description" +
            tag("gml:description", "first") + styledAs("s") + tag("gml:name", "b") + tag("gml:description", "second") +
            styledAs("t") + tag("gml:Point", tag("gml:pos", "1 2") + tag("gml:name", "inner")) + tag("gml:name", "c"));
    const Parse parse(document(representation(style("s", "") + style("t", "")) + collection(object)));
    ASSERT_EQ(parse.error(), "");

    const auto& place = dynamic_cast<const VMapsMLGeoPoint&>(parse.member());
    // The point is taken although the line string comes first. The name "inner" is missing below
    // because it belongs to the point element and not to the object.
    EXPECT_EQ(place.getPoint(), VMapsMLPoint(1, 2));
    EXPECT_THAT(place.getNames(), testing::ElementsAre("a", "b", "c"));
    EXPECT_EQ(place.getDescription(), "first");
    EXPECT_EQ(place.getStyle(), parse.result->getStylesMap()->at("s"));
}

TEST(MarkupDocument, LongPositionListsComeWholeAndInOrder)
{
    for (const int count : {2, 63, 64, 65, 129, 1000}) {
        std::string positions;
        std::vector<VMapsMLPoint> expected;
        for (int index = 0; index < count; ++index) {
            // Gives a text such as " 0.5 0 1.5 -1", where every number differs in value or sign
            // from its neighbours, so a lost or swapped coordinate would show.
            positions += ' ' + std::to_string(index) + ".5 " + std::to_string(-index);
            expected.emplace_back(index + 0.5, -index);
        }
        const Parse parse(document(collection(line(positions))));
        ASSERT_EQ(parse.error(), "") << count;
        EXPECT_EQ(dynamic_cast<const VMapsMLLineString&>(parse.member()).getPoints(), expected) << count;

        // Points read before a fault stay in the list that they were read into.
        TiXmlDocument tree;
        tree.Parse(tag("gml:posList", positions + " x").c_str());
        std::vector<VMapsMLPoint> points = {{9, 9}};
        // The list already holds a point, and the collector is still empty from the good parse
        // above. For a count of 2 the list must end as (9, 9), (0.5, 0), (1.5, -1), with the error
        // raised by the trailing "x".
        VMapsMLPoint::fillPointListWithPosListTag(tree.RootElement(), &points, parse.errors);
        ASSERT_EQ(parse.error(), FORMAT) << count;
        expected.insert(expected.begin(), {9, 9});
        EXPECT_EQ(points, expected) << count;
    }
}

TEST(MarkupDocument, EachFaultGivesItsErrorAndNoResult)
{
    // Each text is placed inside a valid root element. The expected name separates text that
    // cannot be parsed, a bad value or structure, a missing tag, a missing attribute and an
    // unusable argument. Some differences are fine: an id with "#" counts as a missing attribute,
    // while the same name in a reference is a format error; "1 2 3 4 5" fails because the fifth
    // number has no partner. The deeply nested text must give the format error although its tags
    // are also left unclosed.
    const std::pair<std::string, const char*> cases[] = {
        {"<a></b>", "VMapsMLTiXmlError"},
        {repeated("<a>", 100'000), FORMAT},
        {"<undeclared:a/>", FORMAT},
        {"<a b:c='1'/>", FORMAT},
        {"<vmaps: />", FORMAT},
        {"<a xmlns:p=''/>", FORMAT},
        {"<a xmlns:xmlns='urn:x'/>", FORMAT},
        {"<a xmlns:xml='urn:x'/>", FORMAT},
        {"<a xmlns='http://www.w3.org/2000/xmlns/'/>", FORMAT},
        {"<a xmlns:p='urn:x'/><p:sibling/>", FORMAT},
        {collection(collection(collection(line("1 2")))), FORMAT},
        {collection(line("1 2 3 4 5")), FORMAT},
        {collection(point("", "1,2")), FORMAT},
        {collection(point("", "1 2 3")), FORMAT},
        {collection(point("<gml:name/>")), FORMAT},
        {collection(point("<vmaps:style/>")), FORMAT},
        {collection(point(tag("vmaps:style", "plain"))), FORMAT},
        {collection(point(styledAs("a#b"))), FORMAT},
        {collection(point("<gml:boundedBy/>")), TAG_MISSED},
        {collection("<gml:Point/>"), FORMAT},
        {collection("<vmaps:GeoObject/>"), TAG_MISSED},
        {collection(tag("vmaps:GeoObject", "<gml:Point/>")), ARGUMENT},
        {tag("vmaps:GeoObjectCollection", "<gml:featureMember/>"), TAG_MISSED},
        {representation(tag("repr:View", tag("repr:mapType", "map"))), FORMAT},
        {representation("<repr:Style/>"), ATTRIBUTE_MISSED},
        {representation(style("a#b", "")), ATTRIBUTE_MISSED},
        {representation(style("a", "") + style("a", "")), FORMAT},
        {withStyle("", "hasBalloon='True'"), FORMAT},
        {withStyle("<repr:balloonStyle/>", "hasBalloon='1'"), TAG_MISSED},
        {withStyle(childOf("")), FORMAT},
        {withStyle("<repr:Overwrite/>"), TAG_MISSED},
        {withRange("min='1'"), ATTRIBUTE_MISSED},
        {withRange("min='0' max='0'"), FORMAT},
        {withRange("min='24' max='99999999999'"), FORMAT},
        {withStyle(tag("repr:iconStyle", "<repr:size x='1.5' y='2'/>")), FORMAT},
        {withStyle(tag("repr:lineStyle", tag("repr:strokeColor", "#FF0000"))), FORMAT},
        {withStyle(tag("repr:lineStyle", tag("repr:strokeColor", "gg0000ff"))), FORMAT},
        {withStyle(tag("repr:lineStyle", tag("repr:strokeWidth", "1.5px"))), FORMAT},
        {withImage("data:image/png"), FORMAT},
        {withImage("data:;base64,QUJ"), FORMAT},
        {withImage("data:,100%"), FORMAT},
        {withImage("data:,abcdef%%%"), FORMAT},
        {withImage("data:,%4G"), FORMAT},
    };
    for (const auto& [content, error] : cases) {
        const Parse parse(document(content));
        // The text is shortened in the message because the nested case alone is 300,000 characters
        // long.
        EXPECT_EQ(parse.error(), error) << content.substr(0, 300);
        EXPECT_EQ(parse.result, nullptr);
    }
    // The prefix is the usual one but its namespace is not, so the root is not recognised: names
    // are judged by namespace.
    EXPECT_EQ(Parse("<vmaps:vmaps xmlns:vmaps='http://elsewhere.example/vmaps/1.x'/>").error(), ARGUMENT);
    // A document whose names could not be resolved is not read, so the resolver's error is the one that stays.
    EXPECT_EQ(Parse("<undeclared:vmaps/>").error(), FORMAT);
}

TEST(MarkupDocument, ErrorTellsItsPlaceAndIsClearedByTheNextParse)
{
    const Parse parse("<a></b>");
    // The whole description must match: the parser's message, the function, a line number and a
    // source path that does not begin with a slash.
    EXPECT_THAT(
        parse.errors->getError()->getFullDescription(),
        testing::MatchesRegex("Error reading end tag. .*processVMapsML.*\nat line [0-9]+\nin [^/].*VMapsML.cpp"));
    // The same collector is passed again, so the empty error afterwards shows that a parse clears
    // what the last one left.
    EXPECT_NE(VMapsML::processVMapsML(document(""), parse.delegate, parse.errors), nullptr);
    EXPECT_EQ(parse.error(), "");
}

TEST(MarkupDocument, TreeThatIsTooDeepIsRefused)
{
    TiXmlDocument tree;
    // Each repetition opens two elements, so the tree is some 400 levels deep. It is parsed by
    // TinyXML directly, which lets the reader and the resolver each meet the full depth on their
    // own.
    tree.Parse(document(repeated("<vmaps:GeoObjectCollection><gml:featureMembers>", 200) +
                        repeated("</gml:featureMembers></vmaps:GeoObjectCollection>", 200))
                   .c_str());
    // This parse of an empty document serves only to supply a delegate and a collector.
    const Parse parse(document(""));

    EXPECT_EQ(VMapsML::createWithTag(tree.RootElement(), parse.delegate, parse.errors), nullptr);
    EXPECT_EQ(parse.error(), FORMAT);

    // Without this the error left by createWithTag would satisfy the next check, whatever the
    // resolver did.
    parse.errors->clear();
    StringToStringMap prefixes;
    VMapsXMLNamespacesResolver::resolveXMLNamespaces(&tree, parse.errors, &prefixes);
    EXPECT_EQ(parse.error(), FORMAT);
}

TEST(MarkupDocument, SurvivesBeingWrittenAndReadAgain)
{
    const auto processor = vboost::make_shared<VMapsMLProcessor>();
    // The document spells this namespace with the prefix x and as a default namespace; registering
    // n gives NoteProcessor one fixed name to look for.
    processor->registerNamespace("urn:notes", "n");
    // The gml namespace already has its prefix. This second registration must not replace it, as
    // the "<gml:posList>" expected in the output shows.
    processor->registerNamespace("http://www.opengis.net/gml", "ignored");
    processor->setMetaDataProcessor(vboost::make_shared<NoteProcessor>());
    // The system style has the same id, "s", as the style in the document below, but a different
    // icon, so the icon tells which of the two an object got.
    processor->registerSystemStyle(Parse(document(withStyle(icon("system")))).result->getStylesMap()->at("s"));

    // Two notes with an empty property between them. The empty one leaves no metadata, so two
    // entries are expected and "two" has index 1.
    const std::string notes = tag("gml:metaDataProperty", tag("x:note", "one", "xmlns:x='urn:notes'")) +
                              "<gml:metaDataProperty/>" +
                              tag("gml:metaDataProperty", tag("note", "two", "xmlns='urn:notes'"));
    // The line is given as separate gml:pos elements here and is expected as a single gml:posList
    // when written.
    const std::string path =
        tag("vmaps:GeoObject", tag("gml:LineString", tag("gml:pos", "1 2") + tag("gml:pos", "3 4")));
    // The escaped "<" in the name has to survive writing and reading. Three objects stand in two
    // gml:featureMember elements, and the inner collection is expected to end with two members.
    const std::string inner = tag("vmaps:GeoObjectCollection",
                                  tag("gml:featureMember", path + point()) + tag("gml:name", "a &lt; b") +
                                      tag("gml:featureMember", collection("")),
                                  "gml:id='inner'");
    const auto first = processor->process(
        document(withStyle(icon("own")) + collection(point(notes + ENVELOPE + styledAs("s")) + inner)), nullptr);
    ASSERT_NE(first, nullptr);

    const std::string text = processor->serialize(first, nullptr);
    EXPECT_THAT(text, testing::StartsWith("<?xml version=\"1.0\" ?>\n<vmaps:vmaps "));
    EXPECT_THAT(text, HasSubstr("<gml:posList> 1 2 3 4</gml:posList>"));

    const auto second = processor->process(vboost::make_shared<IO::ByteArrayInputStream>(IO::asBytes(text)), nullptr);
    ASSERT_NE(second, nullptr);
    // Compares the contents of two separately read documents, so anything the writer drops that
    // equality looks at makes this fail.
    EXPECT_TRUE(*first == *second);
    const auto& members = second->getGeoObjectCollection()->getGeoObjects();
    // The registered system style wins over the document's own style of the same id.
    EXPECT_EQ(iconAt(*members.at(0)->getStyle(), 5), "system");
    ASSERT_EQ(members[0]->getMetaData().size(), 2U);
    EXPECT_EQ(static_cast<const Note&>(*members[0]->getMetaData()[1]).text, "two");
    EXPECT_EQ(members.at(1)->getId(), "inner");
    EXPECT_EQ(dynamic_cast<const VMapsMLGeoObjectCollection&>(*members[1]).getGeoObjects().size(), 2U);
}

TEST(MarkupDocument, TextEndsWhereAShortReadDoes)
{
    // A stream that promises 100 bytes more than it has and delivers 100 fewer than it is asked
    // for.
    struct Boastful : IO::ByteArrayInputStream {
        explicit Boastful(IO::ByteSpan bytes) : ByteArrayInputStream(bytes) {}

        int64_t available() override { return ByteArrayInputStream::available() + 100; }
        int read(void* buffer, int size) override
        {
            // The whole buffer is filled with "<" before the real bytes overwrite its start. A
            // reader that trusted the size it asked for, and not the count returned, would pass
            // that tail to the parser and fail.
            std::memset(buffer, '<', static_cast<size_t>(size));
            return ByteArrayInputStream::read(buffer, size - 100);
        }
    };
    const std::string text = document(collection(point()));
    const auto processor = vboost::make_shared<VMapsMLProcessor>();
    EXPECT_NE(processor->process(vboost::make_shared<Boastful>(IO::asBytes(text)), nullptr), nullptr);
}

TEST(MarkupDocument, EveryPartOfAnObjectCountsForEquality)
{
    // The texts differ from one another in a single respect or in kind, so two documents may be
    // equal only if their texts are. The reference to an unknown style is not a fault, yet it must
    // differ both from a known style and from none.
    const std::string members[] = {
        point(),         point("", "1 2"),     point(tag("gml:name", "a")), point(tag("gml:description", "a")),
        point(ENVELOPE), point(styledAs("s")), point(styledAs("unknown")),  line("1 2 3 4"),
        line("1 2 3 5"), collection(""),       collection(point())};
    for (const std::string& a : members) {
        for (const std::string& b : members) {
            // Both sides are parsed afresh even when the texts are the same, so equality cannot
            // rest on shared pointers. Running through all 121 pairs also compares each pair in
            // both orders.
            const Parse left(document(withStyle("") + collection(a)));
            const Parse right(document(withStyle("") + collection(b)));
            EXPECT_EQ(*left.result == *right.result, a == b) << a << '\n' << b;
        }
    }
}

TEST(MarkupNamespaces, AnyPrefixesGiveTheSameDocument)
{
    // Builds the same single point as point() does, with a free choice of the gml prefix. An empty
    // prefix relies on a default namespace in the declaration. The returned pointer keeps the
    // document alive after the temporary Parse is gone.
    const auto spelledWith = [](const std::string& gml, const std::string& declaration) {
        const std::string object = tag("v:GeoObject", tag(gml + "Point", tag(gml + "pos", "20.5 52.25")));
        return Parse(tag("v:vmaps", tag("v:GeoObjectCollection", tag(gml + "featureMembers", object)),
                         "xmlns:v='http://maps.vorlat.example/vmaps/1.x' " + declaration))
            .result;
    };
    const Parse canonical(document(collection(point())));
    EXPECT_TRUE(*spelledWith("g:", "xmlns:g='http://www.opengis.net/gml'") == *canonical.result);
    EXPECT_TRUE(*spelledWith("", "xmlns='http://www.opengis.net/gml'") == *canonical.result);
    // The familiar prefix now stands for a foreign namespace, so its elements are passed over: the
    // document is read without members.
    EXPECT_THAT(spelledWith("gml:", "xmlns:gml='urn:foreign'")->getGeoObjectCollection()->getGeoObjects(),
                testing::IsEmpty());
}

TEST(MarkupNamespaces, ScopesNestAndUnknownNamespacesAreNumberedByFirstUse)
{
    TiXmlDocument tree;
    // The prefix p means urn:known on the root and urn:first inside q:a, and is back to urn:known
    // for p:b:c. The default namespace reaches d, and the empty declaration on e ends it.
    tree.Parse("<r xmlns:p='urn:known' xmlns:unused='urn:unused' xml:lang='en'>"
               "<q:a xmlns:q='urn:second' xmlns:p='urn:first' p:x='p:kept'/><p:b:c xmlns='urn:known'><d><e "
               "xmlns=''/></d></p:b:c></r>");
    StringToStringMap prefixes = {{"urn:known", "k"}};
    const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
    VMapsXMLNamespacesResolver::resolveXMLNamespaces(&tree, errors, &prefixes);

    ASSERT_FALSE(errors->hasError());
    const std::string text = Util::XmlUtils::print(tree, Util::XmlUtils::Layout::COMPACT);
    // An element's attributes are numbered before its own name: p:x takes 0 for urn:first, then
    // q:a takes 1 for urn:second. Only the part before the first colon is a prefix, so p:b:c
    // becomes k:b:c. The attribute value "p:kept" is left alone.
    EXPECT_THAT(text, HasSubstr(R"(><__vmaps__1:a __vmaps__0:x="p:kept" /><k:b:c><k:d><e /></k:d></k:b:c></r>)"));
    EXPECT_THAT(text, HasSubstr(R"(xmlns:__vmaps__0="urn:first")"));
    // A namespace that no name uses gets neither a number nor a declaration.
    EXPECT_THAT(text, testing::Not(HasSubstr("unused")));

    // Two namespaces now share the prefix k, which would make their names indistinguishable, so an
    // error is expected.
    prefixes["urn:other"] = "k";
    VMapsXMLNamespacesResolver::resolveXMLNamespaces(&tree, errors, &prefixes);
    EXPECT_TRUE(errors->hasError());
}

TEST(MarkupNamespaces, APrefixTakesItsOuterNamespaceBackWhenAnInnerDeclarationCloses)
{
    TiXmlDocument tree;
    // The inner p hides the outer one only for p:b and its attribute. Its sibling p:c and the
    // later p:d must return to urn:outer, which shows that the binding is undone when an element
    // closes and not merely overwritten.
    tree.Parse("<r xmlns:p='urn:outer'><p:a p:x='1'><p:b xmlns:p='urn:inner' p:y='2'/><p:c/></p:a><p:d/></r>");
    StringToStringMap prefixes = {{"urn:outer", "o"}, {"urn:inner", "i"}};
    const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
    VMapsXMLNamespacesResolver::resolveXMLNamespaces(&tree, errors, &prefixes);

    ASSERT_FALSE(errors->hasError());
    EXPECT_THAT(Util::XmlUtils::print(tree, Util::XmlUtils::Layout::COMPACT),
                HasSubstr(R"(<o:a o:x="1"><i:b i:y="2" /><o:c /></o:a><o:d /></r>)"));
}

TEST(MarkupNamespaces, FurtherTopLevelElementsDoNotMultiplyTheDeclarations)
{
    TiXmlDocument tree;
    tree.Parse("<a xmlns='urn:a'/><b xmlns='urn:b' xml:lang='en'/>");
    StringToStringMap prefixes;
    const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
    VMapsXMLNamespacesResolver::resolveXMLNamespaces(&tree, errors, &prefixes);

    EXPECT_FALSE(errors->hasError());
    // The second element ends up with its own attribute and no declarations. The prefix xml is
    // built in and needs none.
    EXPECT_THAT(Util::XmlUtils::print(tree, Util::XmlUtils::Layout::COMPACT),
                testing::EndsWith(R"(<__vmaps__1:b xml:lang="en" />)"));
}

TEST(MarkupImage, DataUrlsAreDecodedAndWrittenInBase64)
{
    // A "%4a" becomes "J" while "+" stays itself. A blank inside base64 counts as a zero digit, so
    // "QU I" is written back as "QUAI". The marker is case-sensitive: "BASE64" remains part of the
    // media type and "ABC" is taken literally. A URL without data keeps its text and has an empty
    // media type and no bytes.
    const struct {
        const char* url;
        const char* mediaType;
        std::string_view bytes;
        const char* written;
    } cases[] = {
        {"data:image/png;base64,iVBORw==", "image/png", "\x89PNG", "data:image/png;base64,iVBORw=="},
        {"data:a;base64,QUI=", "a", "AB", "data:a;base64,QUI="},
        {"data:a;base64,QU I", "a", "A@\x08", "data:a;base64,QUAI"},
        {"data:a;base64,", "a", "", "data:a;base64,"},
        {"data:,A%4a+", "text/plain;charset=US-ASCII", "AJ+", "data:text/plain;charset=US-ASCII;base64,QUor"},
        {"data:a;BASE64,ABC", "a;BASE64", "ABC", "data:a;BASE64;base64,QUJD"},
        {"file:/bus.png", "", "", "file:/bus.png"},
    };
    const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
    for (const auto& expected : cases) {
        TiXmlElement source("href");
        Util::XmlUtils::addText(&source, expected.url);
        const auto image = VMapsMLImage::createWithTag(&source, nullptr, errors);
        ASSERT_NE(image, nullptr) << expected.url;
        EXPECT_EQ(image->getMediaType(), expected.mediaType);
        EXPECT_EQ(IO::asText(image->getData()), expected.bytes);

        TiXmlElement target("href");
        image->serializeToTag(&target, nullptr, errors);
        // Data is written as base64 whatever form it was read in, so the text may differ from the
        // source: "A%4a+" returns as "QUor".
        EXPECT_STREQ(target.GetText(), expected.written);
    }
}

} // namespace
} // namespace Orvik
