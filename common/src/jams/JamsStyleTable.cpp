/*
 * Turns an XML document of line styles into one hash map per zoom and answers lookups from those
 * maps. Parsing walks from style to zoom range and copies a complete range into the map of every
 * zoom it covers, so that a lookup is an array index and a hash find. Day and night styles share
 * the maps and differ only in their key.
 */
#include "common/src/jams/JamsStyleTable.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/jams/JamsRequest.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

using Util::XmlUtils::child;
using Util::XmlUtils::children;
using Util::XmlUtils::findChildText;
using Util::XmlUtils::getIntAttr;

// Level 3 at night is the style with id 103. The type is 64 bits wide so that adding this to a
// level cannot overflow.
constexpr int64_t NIGHT_KEY_OFFSET = 100;

/// The document counts zooms from the other end.
constexpr int64_t LAST_ZOOM = JamsStyleTable::ZOOM_COUNT - 1;
constexpr int DEFAULT_FROM = 6;
constexpr int DEFAULT_TO = 23;

/// Hexadecimal AARRGGBB, so six digits are transparent. False when there is no such child.
bool readChild(const TiXmlElement* parent, const char* name, Math::Color& color)
{
    const std::optional<std::string> text = findChildText(parent, name);
    const uint32_t argb = text ? kdStrtoul(text->c_str(), nullptr, 16) : 0;
    // The text "80FF4000" gives alpha 0x80, red 0xFF, green 0x40 and blue 0.
    const auto byte = [argb](int shift) { return static_cast<uint8_t>(argb >> shift); };
    color = {.r = byte(16), .g = byte(8), .b = byte(0), .a = byte(24)};
    return text.has_value();
}

/// As scanf's "%f" reads it, so that a text that holds no number is 0. False when there is no such child, or when the
/// number is not finite, which no line could be drawn with.
bool readChild(const TiXmlElement* parent, const char* name, float& number)
{
    const std::optional<std::string> text = findChildText(parent, name);
    const std::optional<float> parsed = text ? Text::parseFloat(*text) : std::nullopt;
    number = parsed.value_or(0);
    // Only a text that parseFloat refused gets past this. If kdStrtof then consumes nothing, as
    // with "abc", there is no number and the 0 set above stands; if it does consume something, the
    // number was unusable and the child counts as missing.
    if (!text || parsed)
        return parsed.has_value();
    char* end = nullptr;
    kdStrtof(text->c_str(), &end);
    return end == text->c_str();
}

std::optional<JamsStyle::Arrows> readArrows(const TiXmlElement* element)
{
    JamsStyle::Arrows arrows;
    const bool isComplete =
        readChild(element, "color", arrows.color) && readChild(element, "dash", arrows.dash) &&
        readChild(element, "space", arrows.space) && readChild(element, "thickness", arrows.thickness) &&
        readChild(element, "arrow_height", arrows.height) && readChild(element, "arrow_length", arrows.length);
    return isComplete ? std::optional(arrows) : std::nullopt;
}

std::optional<JamsStyle> readStyle(const TiXmlElement* zoom, int zorder)
{
    JamsStyle style;
    style.zorder = zorder;
    // Arrows are optional: if one of their children is missing, the style is still kept, with
    // `arrows` empty.
    style.arrows = readArrows(child(zoom, "arrows"));
    const bool isComplete =
        readChild(zoom, "line_color", style.lineColor) && readChild(zoom, "line_width", style.lineWidth);
    return isComplete ? std::optional(style) : std::nullopt;
}

} // namespace

vboost::shared_ptr<const JamsStyleTable> JamsStyleTable::parse(IO::ByteSpan body)
{
    TiXmlDocument document;
    if (!Util::XmlUtils::load(body, /*gzipped=*/true, Network::Requests::TrafficRequest::REPLY_CAP, document))
        return {};
    const TiXmlElement* root = child(&document, "tjam_styles");
    if (!root)
        return {};

    const auto table = vboost::make_shared<JamsStyleTable>();
    for (const TiXmlElement* element : children(root, "style")) {
        const int key = getIntAttr(element, "id", 0);
        const int zorder = getIntAttr(element, "zorder", 0);
        for (const TiXmlElement* range : children(element, "zoom")) {
            const std::optional<JamsStyle> style = readStyle(range, zorder);
            // With from=10 and to=12 this fills zooms 11 to 13. The clamps keep the index inside
            // the array, so to=30 starts at 0. A range wholly outside, or with from above to,
            // gives the loop nothing to do.
            const int64_t first = std::max<int64_t>(LAST_ZOOM - getIntAttr(range, "to", DEFAULT_TO), 0);
            const int64_t last = std::min(LAST_ZOOM - getIntAttr(range, "from", DEFAULT_FROM), LAST_ZOOM);
            // A later range replaces an earlier one that has the same id at the same zoom.
            for (int64_t zoom = first; style && zoom <= last; ++zoom)
                table->stylesByZoom_[static_cast<size_t>(zoom)][key] = *style;
        }
    }
    return table;
}

const JamsStyle* JamsStyleTable::getStyleNightMode(int zoom, int level) const
{
    const JamsStyle* night = find(zoom, level + NIGHT_KEY_OFFSET);
    return night ? night : find(zoom, level);
}

const JamsStyle* JamsStyleTable::find(int zoom, int64_t key) const
{
    if (zoom < 0 || zoom >= ZOOM_COUNT)
        return nullptr;
    const auto& styles = stylesByZoom_[static_cast<size_t>(zoom)];
    const auto found = styles.find(key);
    // The pointer leads into this table's own map, so it is valid only as long as the table is
    // kept alive.
    return found == styles.end() ? nullptr : &found->second;
}
