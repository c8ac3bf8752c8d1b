/*
 * Puts an error into a collector before a reader, a writer or the namespace resolver runs, and
 * checks which of them give up because of it. Factories such as plain and withTable wrap differing
 * createWithTag signatures in one Reader type, so a single table can hold fragments for colours,
 * styles, geo objects and transit metadata alike. The loop parses a row's markup, runs its reader,
 * and compares both whether a result came and which error the collector then holds. The later
 * tests turn to serializing a point and to namespace declarations, the last of them without an
 * error beforehand.
 */
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/MetaData/MassTransitMetaData.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLLayerMetaData.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLPTTransport.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLPublicTransporLayerMetaData.h"
#include "common/ext/orvik/vmapsml/VMapsXMLNamespacesResolver.h"
#include "common/src/io/XmlUtils.h"
#include "tests/common/ext/orvik/vmapsml/Markup.h"

#include <gmock/gmock.h>
#include <tinyxml.h>

#include <functional>

namespace Orvik {
namespace {

using namespace Testing::Markup;
using Errors = VMapsMLErrorCollector::SharedPtr;

constexpr const char* EARLIER = "the earlier error";
constexpr const char* FORMAT = "VMapsMLInvalidFormatError";
constexpr const char* TAG_MISSED = "VMapsMLTagMissedError";

/// Reads the element and tells whether a result came.
using Reader = std::function<bool(const TiXmlElement*, const Errors&)>;

// Fits classes whose createWithTag takes the element, one argument that may be null here, and the
// collector. The object is dropped at once, since a row asks no more than whether one came.
template <class T>
Reader plain()
{
    return [](const TiXmlElement* element, const Errors& errors) {
        return T::createWithTag(element, nullptr, errors) != nullptr;
    };
}

/// For the parsers that resolve styles in a table.
template <class T>
Reader withTable(VMapsMLDelegate::SharedPtr delegate = nullptr)
{
    // The delegate is captured by value, so the Reader shares its ownership. The style table is
    // new at each call, so no row finds a style left by another.
    return [delegate](const TiXmlElement* element, const Errors& errors) {
        return T::createWithTag(element, vboost::make_shared<VMapsMLStyles>(), delegate, errors) != nullptr;
    };
}

Reader layerMetaData()
{
    // Here the style table is the third argument and not the second, so withTable does not fit.
    return [](const TiXmlElement* element, const Errors& errors) {
        return VMapsMLLayerMetaData::createWithTag(element, nullptr, vboost::make_shared<VMapsMLStyles>(), errors) !=
               nullptr;
    };
}

Reader publicTransportLayer()
{
    return [](const TiXmlElement* element, const Errors& errors) {
        return VMapsMLPublicTransporLayerMetaData::createWithTag(element, nullptr, nullptr, errors) != nullptr;
    };
}

/// A two-point list comes whole.
bool twoPoints(const TiXmlElement* element, const Errors& errors)
{
    // Success is judged by what the vector holds: "1 2 3 4" gives (1, 2) and (3, 4), while a list
    // given up halfway would have one point.
    std::vector<VMapsMLPoint> points;
    VMapsMLPoint::fillPointListWithPosListTag(element, &points, errors);
    return points.size() == 2;
}

Reader escaped(const char* payload)
{
    // The element is ignored; the rows pass a bare one to get through the loop's parsing. The
    // payload is kept as a pointer, so it has to outlive the Reader, as the string literals do.
    return [payload](const TiXmlElement*, const Errors& errors) {
        return VMapsMLImage::createImageWithUrlEncodedString(payload, "a", errors) != nullptr;
    };
}

std::string transport(const std::string& type, const std::string& more = "")
{
    return tag("mt:Transport", tag("mt:id", "7") + tag("mt:name", "Seven") + tag("mt:type", type) + more);
}

std::string envelope(const std::string& corners)
{
    return tag("gml:boundedBy", tag("gml:Envelope", corners));
}

// A complete rectangle: when a row with it fails, the cause is the error from before and not the
// corners.
const std::string CORNERS = tag("gml:lowerCorner", "1 2") + tag("gml:upperCorner", "3 4");
const std::string COST = tag("mt:Cost", tag("mt:time", "60"));
const std::string TIMING =
    tag("meta", tag("next_update", "30") + tag("transport_expire_in", "60") + tag("retry_timeout", "10"));
const std::string VEHICLE = tag("vehicle_type", "bus") + tag("speed", "5") + tag("route", "r") + tag("route_name", "R");

// yields and error are judged apart. True with EARLIER means that the collector did not stop the
// reader, false with EARLIER that it gave up without an error of its own, and false with another
// error that it found a fault, which took the earlier one's place.
struct Case {
    const char* reader;
    std::string markup;
    Reader read;
    bool yields;
    /// The error in the collector afterwards.
    const char* error;
};

TEST(MarkupReaders, AnErrorFromBeforeFailsOnlyThoseThatAskTheCollector)
{
    // Handed to one geo object row. The same metadata fragment yields an object when the delegate
    // is null and none with this one, so it is the delegate's presence that brings the earlier
    // error into play.
    const auto delegate = vboost::make_shared<VMapsMLEmptyDelegate>();
    // Neighbouring rows locate the point at which a reader asks. For the rectangle, a lone lower
    // corner still ends with EARLIER, so the missing upper corner was never reached, whereas a
    // lower corner of 1 has already left its own format error. Likewise an envelope before an
    // empty name hides the name's fault, because the rectangle is dealt with first. Values are
    // case-sensitive: hasBalloon='True', map and Bus are format errors.
    const Case cases[] = {
        // Values are read whatever the collector holds, and an error of their own replaces the earlier one.
        {"colour", tag("c", "ff0000ff"), plain<VMapsMLColor>(), true, EARLIER},
        {"colour", tag("c", "gg0000ff"), plain<VMapsMLColor>(), false, FORMAT},
        {"number", tag("n", "1.5"), plain<VMapsMLNumber>(), true, EARLIER},
        {"point", tag("p", "1 2"), plain<VMapsMLPoint>(), true, EARLIER},
        {"point list", tag("l", "1 2 3 4"), twoPoints, true, EARLIER},
        {"pair", tag("o", "", "x='1' y='2'"), plain<VMapsMLXYPair>(), true, EARLIER},
        // A rectangle asks the collector after its lower corner.
        {"rectangle", envelope(CORNERS), plain<VMapsMLRect>(), false, EARLIER},
        {"rectangle", envelope(tag("gml:lowerCorner", "1 2")), plain<VMapsMLRect>(), false, EARLIER},
        {"rectangle", envelope(tag("gml:lowerCorner", "1")), plain<VMapsMLRect>(), false, FORMAT},
        {"rectangle", tag("b", ""), plain<VMapsMLRect>(), false, TAG_MISSED},
        // An image fails only at a percent escape; its second digit is then not read.
        {"image", tag("h", "data:,ABC"), plain<VMapsMLImage>(), true, EARLIER},
        {"image", tag("h", "data:a;base64,QUJD"), plain<VMapsMLImage>(), true, EARLIER},
        {"image", tag("h", "bus.png"), plain<VMapsMLImage>(), true, EARLIER},
        {"image", tag("h", "data:,A%42C"), plain<VMapsMLImage>(), false, EARLIER},
        {"escape", "<x/>", escaped("%41"), false, EARLIER},
        {"escape", "<x/>", escaped("%4G"), false, EARLIER},
        {"escape", "<x/>", escaped("%G1"), false, FORMAT},
        // Too few characters for the escapes fail before any is decoded.
        {"escape", "<x/>", escaped("%4%"), false, FORMAT},
        // Style parts ask after each part they have.
        {"image style", tag("i", ""), plain<VMapsMLImageStyle>(), true, EARLIER},
        {"image style", tag("i", tag("repr:size", "", "x='1' y='2'")), plain<VMapsMLImageStyle>(), false, EARLIER},
        {"icon", tag("i", ""), plain<VMapsMLIconStyle>(), false, EARLIER},
        {"line style", tag("l", ""), plain<VMapsMLLineStyle>(), true, EARLIER},
        {"line style", tag("l", tag("repr:strokeWidth", "2")), plain<VMapsMLLineStyle>(), false, EARLIER},
        {"style", style("s", ""), plain<VMapsMLStyle>(), false, EARLIER},
        {"style", style("s", "", "hasBalloon='True'"), plain<VMapsMLStyle>(), false, FORMAT},
        {"style table", style("s", ""), plain<VMapsMLStyles>(), false, EARLIER},
        {"representation", tag("r", ""), plain<VMapsMLRepresentation>(), true, EARLIER},
        {"representation", tag("r", "<repr:View/>"), plain<VMapsMLRepresentation>(), false, EARLIER},
        {"view", tag("v", tag("repr:mapType", "MAP")), plain<VMapsMLView>(), true, EARLIER},
        {"view", tag("v", tag("repr:mapType", "map")), plain<VMapsMLView>(), false, FORMAT},
        {"view", tag("v", envelope(CORNERS)), plain<VMapsMLView>(), false, EARLIER},
        // A geo object asks after its rectangle, each metadata element and its style; the kinds ask after it.
        {"geo object", tag("g", tag("gml:name", "n"), "gml:id='a'"), withTable<VMapsMLGeoObjectBase>(), true, EARLIER},
        {"geo object", tag("g", anyMetaData("")), withTable<VMapsMLGeoObjectBase>(), true, EARLIER},
        {"geo object", tag("g", "<gml:name/>"), withTable<VMapsMLGeoObjectBase>(), false, FORMAT},
        {"geo object", tag("g", envelope(CORNERS) + "<gml:name/>"), withTable<VMapsMLGeoObjectBase>(), false, EARLIER},
        {"geo object", tag("g", anyMetaData("")), withTable<VMapsMLGeoObjectBase>(delegate), false, EARLIER},
        {"geo object", tag("g", styledAs("s")), withTable<VMapsMLGeoObjectBase>(), false, EARLIER},
        {"geo point", point(), withTable<VMapsMLGeoPoint>(), false, EARLIER},
        {"line string", line("1 2 3 4"), withTable<VMapsMLLineString>(), false, EARLIER},
        {"collection", collection(""), withTable<VMapsMLGeoObjectCollection>(), false, EARLIER},
        {"document", "<vmaps:vmaps/>", plain<VMapsML>(), false, EARLIER},
        // Of the transit metadata only a transport and what holds one or a cost ask the collector.
        {"stop", tag("s", tag("mt:id", "1") + tag("mt:name", "A")), plain<VMapsMLPTStopMetaData>(), true, EARLIER},
        {"cost", COST, plain<VMapsMLMTCost>(), true, EARLIER},
        {"cost", tag("mt:Cost", tag("mt:time", "1 min")), plain<VMapsMLMTCost>(), false, FORMAT},
        {"search", tag("d", tag("mt:SearchRequest", "q")), plain<VMapsMLResponseDescription>(), true, EARLIER},
        {"transport", transport("bus"), plain<VMapsMLPTTransport>(), false, EARLIER},
        {"transport", transport("Bus"), plain<VMapsMLPTTransport>(), false, FORMAT},
        {"path", tag("p", tag("mt:hash", "h") + COST), plain<VMapsMLPathDesctiprtion>(), false, EARLIER},
        {"segment", tag("s", COST + "<mt:Walk/>"), plain<VMapsMLSegmentMetaData>(), false, EARLIER},
        {"live layer", tag("m", TIMING), publicTransportLayer(), true, EARLIER},
        {"vehicle", tag("m", VEHICLE), publicTransportLayer(), true, EARLIER},
        // Layer metadata judges its balloon by the result, and a balloon's icon asks the collector.
        {"layer", tag("m", tag("url", "u") + tag("balloon", tag("title", "T"))), layerMetaData(), true, EARLIER},
        {"layer", tag("m", tag("balloon", tag("title", "<icon style='#s'/>"))), layerMetaData(), false,
         "VMapsMLStyleResolvingError"},
    };
    for (const Case& example : cases) {
        // The fragments use prefixes that nothing declares. TinyXML takes the colon as part of the
        // name, so they parse as they are.
        TiXmlDocument tree;
        tree.Parse(example.markup.c_str());
        ASSERT_FALSE(tree.Error()) << example.markup;
        const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
        errors->addError(new VMapsMLInternalError(EARLIER));

        EXPECT_EQ(example.read(tree.RootElement(), errors), example.yields) << example.reader << ": " << example.markup;
        const VMapsMLError& error = *errors->getError();
        // The full text singles out the earlier error. One that took its place goes by its short
        // description, the form in which FORMAT and TAG_MISSED are written.
        EXPECT_EQ(error.getFullDescription() == EARLIER ? EARLIER : error.getDescription(), example.error)
            << example.reader << ": " << example.markup;
    }
}

TEST(MarkupWriters, AGeoObjectAsksTheCollectorOnlyAfterItsRectangle)
{
    // Leaves a visible mark, so the printed text tells whether serialization got as far as the
    // delegate.
    struct Marking : VMapsMLEmptyDelegate {
        void serializeToTag(const VMapsMLGeoObjectBase*, TiXmlElement* element, const SharedPtr&,
                            const VMapsMLErrorCollector::SharedPtr&) override
        {
            Util::XmlUtils::addElement(element, "mark");
        }
    };
    const VMapsMLDelegate::SharedPtr delegate = vboost::make_shared<Marking>();
    const auto rectangle = vboost::make_shared<VMapsMLRect>(VMapsMLPoint(1, 2), VMapsMLPoint(3, 4));
    // Without a rectangle the delegate is reached and mark follows the name. With one, the whole
    // boundedBy is still written, and then the error stops the object before the delegate.
    for (const VMapsMLRect::SharedPtr& boundedBy : {VMapsMLRect::SharedPtr(), rectangle}) {
        const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
        errors->addError(new VMapsMLInternalError(EARLIER));
        // The position 5 6 is in neither expected text: the point's own part is not written while
        // the collector holds an error.
        const VMapsMLGeoPoint object(VMapsMLGeoObjectBase("a", "", nullptr, boundedBy, {"n"}, {}), VMapsMLPoint(5, 6));
        TiXmlElement element(VMAPS_GEO_OBJECT);
        object.serializeToTag(&element, delegate, errors);

        EXPECT_EQ(Util::XmlUtils::print(element, Util::XmlUtils::Layout::COMPACT),
                  boundedBy ? R"(<vmaps:GeoObject gml:id="a"><gml:name>n</gml:name><gml:boundedBy><gml:Envelope>)"
                              R"(<gml:lowerCorner>1 2</gml:lowerCorner><gml:upperCorner>3 4</gml:upperCorner>)"
                              R"(</gml:Envelope></gml:boundedBy></vmaps:GeoObject>)"
                            : R"(<vmaps:GeoObject gml:id="a"><gml:name>n</gml:name><mark /></vmaps:GeoObject>)");
    }
}

/// The document as text after resolution.
std::string resolved(const char* text, const Errors& errors)
{
    TiXmlDocument tree;
    tree.Parse(text);
    StringToStringMap prefixes = {{"urn:g", "k"}};
    VMapsXMLNamespacesResolver::resolveXMLNamespaces(&tree, errors, &prefixes);
    return Util::XmlUtils::print(tree, Util::XmlUtils::Layout::COMPACT);
}

TEST(MarkupNamespaces, AfterAnEarlierErrorOnlyTheRootsDeclarationsAreTakenOff)
{
    const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
    errors->addError(new VMapsMLInternalError(EARLIER));
    // The root loses xmlns:g, while g:r, g:a and g:x keep their prefix: the earlier error lets the
    // first step pass and stops the renaming to k.
    const std::string text = resolved("<g:r xmlns:g='urn:g' g:a='1'><g:x/></g:r>", errors);
    EXPECT_THAT(text, testing::HasSubstr(R"(<g:r g:a="1" )"));
    EXPECT_THAT(text, testing::HasSubstr("<g:x />"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("xmlns:g=")));
    EXPECT_EQ(errors->getError()->getFullDescription(), EARLIER);
}

TEST(MarkupNamespaces, AMalformedDeclarationLeavesThemAllAndAReservedNamespaceNone)
{
    const auto errors = vboost::make_shared<VMapsMLErrorCollector>();
    // A prefix may not be bound to an empty namespace. The fault in xmlns:e is found before
    // anything is removed, so even the good xmlns:g stays.
    const std::string malformed = resolved("<r xmlns:g='urn:g' xmlns:e='' g:a='1'/>", errors);
    EXPECT_EQ(errors->getError()->getDescription(), FORMAT);
    EXPECT_THAT(malformed, testing::HasSubstr(R"(<r xmlns:g="urn:g" xmlns:e="" g:a="1")"));

    // Both halves expect the same description, so without clearing, the error of the first could
    // pass for that of the second.
    errors->clear();
    // The fault lies in xmlns:r, whose namespace XML reserves. xmlns:g before it and xmlns:h after
    // it are gone as well, so the removal is complete although an error is reported, and g:a is
    // not renamed.
    const std::string reserved =
        resolved("<r xmlns:g='urn:g' xmlns:r='http://www.w3.org/2000/xmlns/' xmlns:h='urn:h' g:a='1'/>", errors);
    EXPECT_EQ(errors->getError()->getDescription(), FORMAT);
    EXPECT_THAT(reserved, testing::HasSubstr(R"(<r g:a="1" )"));
    for (const char* declaration : {"xmlns:g=", "xmlns:r=", "xmlns:h="})
        EXPECT_THAT(reserved, testing::Not(testing::HasSubstr(declaration)));
}

} // namespace
} // namespace Orvik
