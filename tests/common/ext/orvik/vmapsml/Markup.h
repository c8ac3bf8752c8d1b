/*
 * Builds map markup from small string helpers and parses it in one step. The helpers nest: each
 * returns the text of a finished element, which can be passed as content to another or joined to
 * its siblings with "+", and document() puts the root with its namespaces around the result. Parse
 * then runs the text through the reader and keeps the outcome with the collector that received its
 * errors.
 */
#pragma once

#include "common/ext/orvik/vmapsml/VMapsML.h"
#include "common/ext/orvik/vmapsml/VMapsMLEmptyDelegate.h"

#include <string>

/// Puts markup texts together.
namespace Testing::Markup {

inline std::string tag(const std::string& name, const std::string& content, const std::string& attributes = "")
{
    // Nothing is escaped, so content may itself be markup, and a literal "<" must be given as
    // "&lt;". Without attributes the blank remains: tag("a", "b") gives "<a >b</a>".
    return '<' + name + ' ' + attributes + '>' + content + "</" + name + '>';
}

inline std::string document(const std::string& content)
{
    // The prefixes used by the other helpers are declared here, so their texts resolve only inside
    // this root or one that declares the same.
    return R"(<?xml version="1.0" encoding="UTF-8"?>)" +
           tag("vmaps:vmaps", content, R"(xmlns:vmaps="http://maps.vorlat.example/vmaps/1.x"
            xmlns:repr="http://maps.vorlat.example/representation/1.x"
            xmlns:mt="http://maps.vorlat.example/vmaps/masstransit/1.x" xmlns:gml="http://www.opengis.net/gml")");
}

inline std::string collection(const std::string& members, const std::string& properties = "")
{
    // Members are simply joined texts and share one gml:featureMembers element; properties come
    // before it.
    return tag("vmaps:GeoObjectCollection", properties + tag("gml:featureMembers", members));
}

inline std::string point(const std::string& properties = "", const std::string& position = "20.5 52.25")
{
    return tag("vmaps:GeoObject", properties + tag("gml:Point", tag("gml:pos", position)));
}

inline std::string line(const std::string& positions, const std::string& properties = "")
{
    return tag("vmaps:GeoObject", properties + tag("gml:LineString", tag("gml:posList", positions)));
}

inline std::string styledAs(const std::string& name)
{
    // The "#" marks a reference to the gml:id given to style(), so the name is passed without it.
    return tag("vmaps:style", '#' + name);
}

inline std::string anyMetaData(const std::string& content)
{
    return tag("gml:metaDataProperty", tag("vmaps:AnyMetaData", content));
}

inline std::string style(const std::string& name, const std::string& content, const std::string& attributes = "")
{
    // The id is put in single quotes, so the name must not contain one.
    return tag("repr:Style", content, "gml:id='" + name + "' " + attributes);
}

inline std::string representation(const std::string& content)
{
    return tag("repr:Representation", content);
}

/// An icon whose image is these bytes.
inline std::string icon(const std::string& bytes)
{
    // The bytes stand in a data URL without base64, so a "%" would be read as the start of an
    // escape.
    return tag("repr:iconStyle", tag("repr:href", "data:," + bytes));
}

/// What a style says for the zoom levels from `min` to `max`.
inline std::string overwrite(int min, int max, const std::string& content)
{
    const std::string range = "min='" + std::to_string(min) + "' max='" + std::to_string(max) + "'";
    return tag("repr:Overwrite", tag("repr:Filter", tag("repr:zoomRange", "", range)) + content);
}

inline std::string childOf(const std::string& parent)
{
    return tag("repr:parentStyle", '#' + parent);
}

/// The bytes of the style's icon, or "none".
inline std::string iconAt(const Orvik::VMapsMLStyle& style, uint8_t zoom)
{
    const auto found = style.getIconStyleAtZoomLevel(zoom);
    if (!found)
        return "none";
    // The bytes are copied into the returned text, so it does not depend on the style's lifetime.
    const auto& data = found->getSelfStyle()->getImage()->getData();
    return {data.begin(), data.end()};
}

/// One parse and its outcome.
struct Parse {
    // Members are initialised in the order of their declaration: the delegate is taken over first,
    // then the collector is created, and only then does the parse use both. Moving result above
    // errors would hand the parse a collector that does not exist yet.
    explicit Parse(const std::string& text,
                   Orvik::VMapsMLDelegate::SharedPtr extension = vboost::make_shared<Orvik::VMapsMLEmptyDelegate>())
        : delegate(std::move(extension))
        , result(Orvik::VMapsML::processVMapsML(text, delegate, errors))
    {}

    [[nodiscard]] std::string error() const { return errors->hasError() ? errors->getError()->getDescription() : ""; }

    [[nodiscard]] const Orvik::VMapsMLGeoObjectBase& member(size_t index = 0) const
    {
        // Neither the result nor the collection is checked for null, so a test should first assert
        // that error() is empty. The reference is valid while the parsed document lives.
        return *result->getGeoObjectCollection()->getGeoObjects().at(index);
    }

    Orvik::VMapsMLDelegate::SharedPtr delegate;
    Orvik::VMapsMLErrorCollector::SharedPtr errors = vboost::make_shared<Orvik::VMapsMLErrorCollector>();
    Orvik::VMapsML::SharedPtr result;
};

} // namespace Testing::Markup
