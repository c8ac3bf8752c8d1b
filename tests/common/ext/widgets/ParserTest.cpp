/*
 * Feeds small inline documents to the readers of widget descriptions, configs and layers and
 * checks what comes out or why it is refused. Descriptions and configs go from text through a
 * TiXmlDocument straight to their parser, while a layer first passes the VMapsML parser with a
 * widget delegate, whose result is then handed to WidgetLayerParser. Most refusals are rows of a
 * table, each with its input and, where one is expected, the log text or error name. Two tests go
 * the other way and write an object to a byte stream, then read it back.
 */
#include "common/ext/widgets/WidgetConfigParser.h"
#include "common/ext/widgets/WidgetDescription.h"
#include "common/ext/widgets/WidgetLayerParser.h"
#include "common/ext/widgets/WidgetVMapsMLDelegate.h"
#include "common/src/io/MemoryStreams.h"
#include "tests/common/ext/orvik/vmapsml/Markup.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <tinyxml.h>

namespace Widget {
namespace {

using namespace Testing::Markup;

// The locale is fixed to en-GB, so a test chooses its language by the lang attributes in the text
// alone.
std::optional<WidgetDescription> describe(const std::string& text)
{
    TiXmlDocument tree;
    tree.Parse(text.c_str());
    return WidgetDescriptionParser::parseDescription(tree, {}, "en-GB");
}

// A refused document gives an empty optional, so a caller that dereferences the result at once
// must pass text that is known to parse.
std::optional<WidgetConfig> configure(const std::string& text)
{
    TiXmlDocument tree;
    tree.Parse(text.c_str());
    return WidgetConfigParser::parseConfig(tree, {});
}

// The kind reaches the delegate and not the layer parser. A test of vehicles therefore has to pass
// PUBLIC_TRANSPORT here and also call parsePublicTransportLayer on the result. The styles map is
// empty, so no style is known beforehand.
Parse parseAs(LayerKind kind, const std::string& content)
{
    return Parse(document(content), vboost::make_shared<WidgetVMapsMLDelegate>(Orvik::StylesMap(), kind));
}

// Used both as the metadata of a collection, where it gives the layer its timing, and as that of a
// point, where it describes no vehicle at all.
const std::string TIMING =
    anyMetaData(tag("meta", tag("next_update", "30") + tag("transport_expire_in", "60") + tag("retry_timeout", "10")));

TEST(WidgetUrl, IsClassifiedByItsPrefix)
{
    const std::tuple<const char*, WidgetUrl::Type, const char*> cases[] = {
        {"", WidgetUrl::URL_TYPE_BROKEN, ""},
        {"widget://", WidgetUrl::URL_TYPE_BROKEN, ""},
        {"widget://a/b.xml", WidgetUrl::URL_TYPE_LOCAL, "a/b.xml"},
        {"Widget://a", WidgetUrl::URL_TYPE_HTTP, "Widget://a"},
        {"x?widget://a", WidgetUrl::URL_TYPE_HTTP, "x?widget://a"},
    };
    for (const auto& [text, type, url] : cases) {
        EXPECT_EQ(WidgetUrl(text).getType(), type) << text;
        EXPECT_EQ(WidgetUrl(text).getUrl(), url);
    }
}

TEST(WidgetDescription, TakesTheFirstLanguageThatIsAPrefixOfTheLocale)
{
    // The meta without a language and the one for 'de' are passed over. Then 'en' matches as a
    // prefix of en-GB and wins, although an exact match follows it. Numbers are read as far as
    // they go: '3x' gives 3 and 'x' gives 0.
    const auto description =
        describe("<widget author='' wid='' version='3x' api-version='x' hidden=''><meta/><meta lang='de'/>"
                 "<meta lang='en'><name>first</name></meta><meta lang='en-GB'><name>exact</name></meta></widget>");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->name, "first");
    EXPECT_EQ(description->widgetVersion, 3);
    EXPECT_EQ(description->apiVersion, 0);
    EXPECT_TRUE(description->hidden);

    // In turn: no document, a root element with a capital letter, no author, no wid, and a
    // language that is not a prefix of en-GB.
    for (const char* refused :
         {"", "<Widget author='a' wid='w'><meta lang=''/></Widget>", "<widget wid='w'><meta lang=''/></widget>",
          "<widget author='a'><meta lang=''/></widget>", "<widget author='a' wid='w'><meta lang='en-US'/></widget>"})
        EXPECT_FALSE(describe(refused)) << refused;
}

TEST(WidgetConfig, OneBrokenRecordRefusesAllAndIsLogged)
{
    // Takes the attributes before the content, the reverse of tag(), so that a row that varies
    // only the attributes can leave the content out.
    const auto action = [](const std::string& attributes, const std::string& content = "") {
        return tag("actions", tag("action", content, attributes));
    };
    const std::pair<std::string, const char*> cases[] = {
        {"<properties/><properties/>", "Several <properties> tags"},
        {tag("styles", "<style/>"), "[Could not parse styles]"},
        {tag("styles", "<style name='s'><icons scalefactor='-1'/></style>"), "<icons> tag does not have scale attr"},
        {tag("events", "\n<event type='Timer'/>"), "Could not parse event. Line: 2"},
        {tag("events", tag("event", action(""), "type='map'")), "[Could not parse events]"},
        {action("target='Map'"), "[Could not parse actions]"},
        {action("target='web' id='i'"), "Action with not intent target has android action name"},
        {action("target='intent'"), "Action with intent target does not have android action name"},
        {action("target='map'", "\n\n<param value='v'/>"), "[broken param. Line: 3]"},
        {tag("buttons", tag("button", "<icons><icon id='i'/></icons>")), "[Could not parse buttons]"},
        {tag("buttons", tag("button", "<icons/><icons/>")), "Several <icons> tags"},
    };
    for (const auto& [content, message] : cases) {
        // Made anew for each row and before the parsing, so that a message from an earlier row
        // cannot satisfy a later one.
        const Testing::LogCapture log;
        EXPECT_FALSE(configure(tag("config", content))) << content;
        EXPECT_THAT(log.text(), testing::HasSubstr(message));
    }
    EXPECT_FALSE(configure("<widget/>"));
    // Unlike a second <properties>, a second <logo> is no reason to refuse the config: the first
    // one counts.
    EXPECT_EQ(configure("<config><logo style='first'/><logo style='second'/></config>")->logoStyle, "first");
}

TEST(WidgetConfig, ParameterValueThatIsAPlaceholderOfANamedParameterIsMarked)
{
    using Param = WidgetConfigActionParam;
    // A placeholder has to match to the letter: a trailing space or a capital leaves the value a
    // literal. So does a missing name, which also makes the parameter broken.
    const std::tuple<const char*, const char*, Param::ValueKind, bool> cases[] = {
        {"p", "vorlat.oauth", Param::PARAM_OAUTH, false},   {"p", "vorlat.uuid", Param::PARAM_UUID, false},
        {"p", "vorlat.login", Param::PARAM_LOGIN, false},   {"p", "vorlat.lang", Param::PARAM_LANG, false},
        {"p", "vorlat.lang ", Param::PARAM_LITERAL, false}, {"p", "Vorlat.uuid", Param::PARAM_LITERAL, false},
        {"", "vorlat.uuid", Param::PARAM_LITERAL, true},    {"", "v", Param::PARAM_LITERAL, true},
    };
    for (const auto& [name, value, kind, broken] : cases) {
        const Param param(name, value);
        EXPECT_EQ(param.valueKind, kind) << name << ' ' << value;
        EXPECT_EQ(param.isBroken(), broken) << name << ' ' << value;
    }
}

TEST(WidgetConfig, ActionIsReadBackAsItWasWritten)
{
    // The action has a parameter as well as attributes, so the nested record goes through the
    // stream too.
    const WidgetConfigAction action =
        configure("<config><actions><action name='n' target='intent' id='i' fromZoom='1' toZoom='2' "
                  "parser='7' url='widget://u' shortUrl='s'><param name='p' "
                  "value='vorlat.login'/></action></actions></config>")
            ->actions.at(0);
    IO::ByteArrayOutputStream out;
    action.writeToStream(out);
    IO::ByteArrayInputStream in(out.bytes());
    EXPECT_EQ(WidgetConfigAction(in), action);
    // Nothing may be left over: a field that is written but not read would shift whatever follows
    // the action in a stream.
    EXPECT_EQ(in.available(), 0);
}

TEST(WidgetLayer, ARecordEndsWithEveryPositionOfItsLineInOrder)
{
    for (const size_t count : {size_t{0}, size_t{1}, size_t{64}, size_t{130}}) {
        WidgetGeoObjectBase line;
        line.kind = WidgetGeoObjectBase::Kind::LINE;
        // No two points are alike, so a skipped or swapped one shows: point 3 is 51.5, -0.75.
        // Halves and quarters of this size are exact in a float, so the comparison below meets no
        // rounding.
        for (size_t i = 0; i < count; ++i)
            line.points.push_back(
                {.latitude = 50 + 0.5 * static_cast<double>(i), .longitude = -0.25 * static_cast<double>(i)});
        IO::ByteArrayOutputStream out;
        line.writeToStream(out);
        constexpr int POINT_BYTES = 8;
        IO::ByteArrayInputStream in(out.bytes());
        // Finds the count from the end, so the fields before it do not matter here. With 130
        // points that is 130 * 8 + 4 = 1044 bytes back. The cast comes before the minus because
        // negating an unsigned count would wrap around.
        in.seek(-static_cast<int64_t>(count) * POINT_BYTES - 4, KD_SEEK_END);
        EXPECT_EQ(in.readInt(), static_cast<int32_t>(count));
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(in.readFloat(), static_cast<float>(line.points[i].latitude)) << count << ' ' << i;
            EXPECT_EQ(in.readFloat(), static_cast<float>(line.points[i].longitude)) << count << ' ' << i;
        }
        EXPECT_EQ(in.available(), 0) << count;
    }
}

TEST(WidgetLayer, LeavesOutNestedCollectionsAndDoesNotPassItsStyleOn)
{
    // Of the three members only the point and the line are kept, as the inner collection is
    // dropped together with its point.
    const Parse parse =
        parseAs(LayerKind::ORDINARY,
                collection(collection(point()) + point("<gml:metaDataProperty/>") + line("1 2 3 4"), styledAs("s")));
    const auto layer = WidgetLayerParser::parseLayer(*parse.result, {});
    ASSERT_EQ(layer->geoObjects.size(), 2U);
    EXPECT_EQ(layer->style->getStyleID(), "s");
    // The style stays with the layer; an object without one of its own has none, rather than a
    // copy of the layer's.
    EXPECT_EQ(layer->geoObjects[0].style, nullptr);
    EXPECT_EQ(layer->geoObjects[1].kind, WidgetGeoObject::Kind::LINE);
    EXPECT_FALSE(WidgetLayerParser::parseLayer(*parseAs(LayerKind::ORDINARY, "").result, {}));
}

TEST(WidgetLayer, VehiclesArePointsWithMetadataInACollectionWithMetadata)
{
    const std::string taxi =
        anyMetaData(tag("vehicle_type", "taxi") + tag("direction", "-5") + tag("speed", "x") + "<route/><route_name/>");
    // Only the first and the last of the four become vehicles: the line is no point, and the bare
    // point has no metadata.
    const std::string members = point(taxi) + line("1 2 3 4", taxi) + point() + point(TIMING);
    const auto layerOf = [&](const std::string& properties) {
        return WidgetLayerParser::parsePublicTransportLayer(
            *parseAs(LayerKind::PUBLIC_TRANSPORT, collection(members, properties)).result, {});
    };
    EXPECT_FALSE(layerOf(""));
    // Metadata without timing is enough for a layer, whose retry timeout is then zero.
    EXPECT_EQ(layerOf(taxi)->timing.retryTimeout, 0U);

    const auto layer = layerOf(TIMING);
    ASSERT_EQ(layer->geoObjects.size(), 2U);
    EXPECT_EQ(layer->geoObjects[0].vehicle.vehicleType, Orvik::VehicleType::TAXI);
    // A direction of -5 is not refused but read as 0.
    EXPECT_EQ(layer->geoObjects[0].vehicle.direction, 0U);
    EXPECT_EQ(layer->geoObjects[1].vehicle.speed, 0U);
}

TEST(WidgetLayer, BadMetadataFailsTheDocument)
{
    // The first vehicle row lacks a speed, the second has one but spells its type with a capital,
    // and the last has a negative retry timeout. One such point fails the whole document, not just
    // itself.
    const std::tuple<LayerKind, std::string, const char*> cases[] = {
        {LayerKind::ORDINARY, tag("balloon", tag("subtitle", "<ICON/>")), "VMapsMLStyleResolvingError"},
        {LayerKind::PUBLIC_TRANSPORT, tag("vehicle_type", "bus") + "<route/><route_name/>",
         "VMapsMLInvalidArgumentError"},
        {LayerKind::PUBLIC_TRANSPORT, tag("vehicle_type", "Bus") + "<speed/><route/><route_name/>",
         "VMapsMLInvalidArgumentError"},
        {LayerKind::PUBLIC_TRANSPORT, tag("meta", "<next_update/><transport_expire_in/>" + tag("retry_timeout", "-1")),
         "VMapsMLInvalidArgumentError"},
    };
    for (const auto& [kind, content, error] : cases)
        EXPECT_EQ(parseAs(kind, collection(point(anyMetaData(content)))).error(), error) << content;
}

} // namespace
} // namespace Widget
