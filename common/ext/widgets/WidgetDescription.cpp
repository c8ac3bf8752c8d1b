/*
 * Turns a parsed "widget.xml" into a description record and writes such a record to a stream. The
 * parser picks the `meta` block for the locale first, because without one the document is refused
 * even when the root is complete. Language-neutral values come from attributes of the root, the
 * texts from children of the chosen block.
 */
#include "common/ext/widgets/WidgetDescription.h"

#include "common/src/io/OutputStream.h"
#include "common/src/io/XmlUtils.h"

#include <tinyxml.h>

namespace Widget {
namespace {

using namespace Util::XmlUtils;

// Document order decides between several matches: for the locale "en_GB", a block with "en" wins
// over a later one with "en_GB".
const TiXmlElement* textsFor(const TiXmlElement* root, std::string_view locale)
{
    for (const TiXmlElement* meta : children(root, "meta")) {
        if (const auto language = findAttr(meta, "lang"); language && locale.starts_with(*language))
            return meta;
    }
    return nullptr;
}

} // namespace

void WidgetDescription::writeToStream(IO::OutputStream& out) const
{
    info.writeToStream(out);
    out.writeInt(widgetVersion);
    out.writeInt(apiVersion);
    // The reader gets no field names, so this order is part of the format.
    for (const std::string* text : {&author, &id, &name, &textDescription, &changeLog})
        out.writeString(*text);
    out.writeBool(hidden);
}

std::optional<WidgetDescription> WidgetDescriptionParser::parseDescription(const TiXmlDocument& document,
                                                                           const WidgetInfo& info,
                                                                           std::string_view locale)
{
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* texts = textsFor(root, locale);
    if (nameOf(root) != "widget" || !findAttr(root, "author") || !findAttr(root, "wid") || !texts)
        return std::nullopt;
    return WidgetDescription{
        .info = info,
        .widgetVersion = getIntAttr(root, "version", 0),
        .apiVersion = getIntAttr(root, "api-version", 0),
        .author = getStringAttr(root, "author"),
        .id = getStringAttr(root, "wid"),
        .name = getChildText(texts, "name"),
        .textDescription = getChildText(texts, "description"),
        .changeLog = getChildText(texts, "changelog"),
        .hidden = getBoolAttr(root, "hidden"),
    };
}

} // namespace Widget
