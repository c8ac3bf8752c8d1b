/*
 * Reads, writes, compares and queries named styles, each made of defaults and overrides for 23
 * zoom levels. Parsing fills the defaults, then applies the overwrites in document order, then
 * notes the parent's name; the parent object itself is linked separately through setParentStyle,
 * and lookups climb along that link. A definition is constant once built, so styles can share it
 * by pointer, while the parent link changes later and has a mutex of its own.
 */
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyle.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleResolveService.h"

#include <algorithm>
#include <cstring>

namespace Orvik {
namespace {

using Look = VMapsMLStyle::Look;
using Definition = VMapsMLStyle::Definition;

/// Both ends are included.
struct ZoomRange {
    int min;
    int max;
};

// A missing attribute means false. A word other than the four known ones is reported as a format
// error and also read as false.
bool readHasBalloon(const TagReader& style)
{
    const char* attribute = style.attribute(HAS_BALLOON);
    const std::string_view word = attribute ? attribute : "false";
    if (word == "true" || word == "1")
        return true;
    if (word != "false" && word != "0")
        style.fail<VMapsMLInvalidFormatError>();
    return false;
}

/// A part that the element does not give keeps its value.
void updateStylesWithStyleTag(const TagReader& tag, bool hasBalloon, Look& look)
{
    if (const auto icon = tag.optional<VMapsMLIconStyle>(REPR_ICON_STYLE))
        look.icon = icon;
    if (const auto line = tag.optional<VMapsMLLineStyle>(REPR_LINE_STYLE))
        look.line = line;
    // Without a balloon the element is ignored, whatever it contains. With one, the offset inside
    // it is required.
    if (hasBalloon && tag.child(REPR_BALLOON_STYLE)) {
        const TagReader balloon = tag.required(REPR_BALLOON_STYLE);
        look.balloonOffset = balloon.required(REPR_OFFSET).as<VMapsMLXYPair>();
    }
}

ZoomRange retrieveFiltersZoomRange(const TagReader& filter)
{
    const TagReader range = filter.required(REPR_ZOOM_RANGE);
    // Clips the range to the levels that exist. From 0 to 30 becomes 1 to 23, but 25 to 30 becomes
    // 25 to 23, which is empty and fails.
    const int min = std::max(range.intAttribute(MIN_ATTR), 1);
    const int max = std::min(range.intAttribute(MAX_ATTR), VMapsMLStyle::ZOOM_LEVEL_COUNT);
    if (min > max)
        range.fail<VMapsMLInvalidFormatError>();
    return {min, max};
}

void updateStylesListWithStyleTag(const TagReader& overwrite, Definition& definition)
{
    const ZoomRange range = retrieveFiltersZoomRange(overwrite.required(REPR_FILTER));
    // Read once for the whole range, so its levels share the same objects. serializeToTag relies
    // on that to join them into one overwrite again.
    Look look;
    updateStylesWithStyleTag(overwrite, definition.hasBalloon, look);
    // The range is already clipped, so the index stays within 0 to 22. After a failed range min is
    // above max and nothing is touched.
    for (int zoom = range.min; zoom <= range.max; ++zoom) {
        Look& level = definition.overrides[static_cast<size_t>(zoom - 1)];
        // Only the parts given here replace earlier ones. An icon for levels 1 to 10 followed by a
        // line for 5 to 15 leaves levels 5 to 10 with both.
        if (look.icon)
            level.icon = look.icon;
        if (look.line)
            level.line = look.line;
        if (look.balloonOffset)
            level.balloonOffset = look.balloonOffset;
    }
}

std::string readParentReference(const TagReader& style)
{
    if (!style.child(REPR_PARENT_STYLE))
        return {};
    const std::optional<std::string> name = VMapsMLStyle::nameInReference(style.required(REPR_PARENT_STYLE).text());
    if (!name)
        style.fail<VMapsMLInvalidFormatError>();
    return name.value_or("");
}

Definition readDefinition(const TagReader& style)
{
    Definition definition;
    definition.hasBalloon = readHasBalloon(style);
    updateStylesWithStyleTag(style, definition.hasBalloon, definition.defaults);
    style.judgeByCollector();
    for (const TiXmlElement* overwrite : style.children(REPR_OVERWRITE))
        updateStylesListWithStyleTag(style.reading(overwrite), definition);
    definition.parentStyleRef = readParentReference(style);
    return definition;
}

bool sameObjects(const Look& a, const Look& b)
{
    // Compares pointers, not content. Neighbouring levels with equal but separately read parts
    // count as different, which only makes the output longer.
    return a.icon == b.icon && a.line == b.line && a.balloonOffset == b.balloonOffset;
}

bool equalLooks(const Look& a, const Look& b)
{
    return equalParts(a.icon, b.icon) && equalParts(a.line, b.line) && equalParts(a.balloonOffset, b.balloonOffset);
}

bool equalDefinitions(const Definition& a, const Definition& b)
{
    // The parent reference is left out, because equals compares the linked parents themselves.
    return a.hasBalloon == b.hasBalloon && equalLooks(a.defaults, b.defaults) &&
           std::equal(a.overrides.begin(), a.overrides.end(), b.overrides.begin(), equalLooks);
}

} // namespace

VMapsMLStyle::VMapsMLStyle(std::string name, Definition definition)
    : name_(std::move(name))
    , definition_(vboost::make_shared<Definition>(std::move(definition)))
{}

VMapsMLStyle::SharedPtr VMapsMLStyle::createEmptyStyleWithName(std::string name)
{
    return vboost::make_shared<VMapsMLStyle>(std::move(name), Definition{});
}

VMapsMLStyle::SharedPtr VMapsMLStyle::createWithTag(const TiXmlElement* element,
                                                    const VMapsMLDelegate::SharedPtr& delegate,
                                                    const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const char* name = tag.attribute(GML_ID);
    // In a reference '#' stands between document and name, so a style's own name must not contain
    // one. An empty name fails like a missing one.
    if (!name || *name == '\0' || std::strchr(name, '#'))
        return tag.fail<VMapsMLAttributeMissedError>();

    if (SharedPtr cached = VMapsMLStyleResolveService::getCachedStyle(name, delegate, true))
        return cached;
    if (SharedPtr supplied = delegate ? delegate->getNotOverwritableStyle(name) : nullptr)
        return supplied;
    return tag.make<VMapsMLStyle>(name, readDefinition(tag));
}

void VMapsMLStyle::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                  const VMapsMLErrorCollector::SharedPtr& errors) const
{
    setAttr(element, GML_ID, name_);
    if (hasBalloon())
        setAttr(element, HAS_BALLOON, "1");
    if (!getParentStyleRef().empty())
        addTextElement(element, REPR_PARENT_STYLE, referenceTo(getParentStyleRef()));
    serializeToTag(element, definition().defaults, delegate, errors);

    const Look* const levels = definition().overrides.data();
    // Joins neighbouring levels that hold the same objects. Indices count from 0 and end is
    // exclusive: a run over indices 4 to 9 has first 4 and end 10, and is written as zoom 5 to 10.
    // A level always matches itself, so each round moves on.
    for (int first = 0, end = 0; first < ZOOM_LEVEL_COUNT; first = end) {
        while (end < ZOOM_LEVEL_COUNT && sameObjects(levels[first], levels[end]))
            ++end;
        serializeToTag(element, first + 1, end, levels[first], delegate, errors);
    }
}

void VMapsMLStyle::serializeToTag(TiXmlElement* element, const Look& look, const VMapsMLDelegate::SharedPtr& delegate,
                                  const VMapsMLErrorCollector::SharedPtr& errors)
{
    addPart(element, REPR_ICON_STYLE, look.icon, delegate, errors);
    addPart(element, REPR_LINE_STYLE, look.line, delegate, errors);
    if (look.balloonOffset)
        addPart(addElement(element, REPR_BALLOON_STYLE), REPR_OFFSET, look.balloonOffset, delegate, errors);
}

void VMapsMLStyle::serializeToTag(TiXmlElement* element, int minZoom, int maxZoom, const Look& look,
                                  const VMapsMLDelegate::SharedPtr& delegate,
                                  const VMapsMLErrorCollector::SharedPtr& errors)
{
    if (sameObjects(look, Look{}))
        return;
    TiXmlElement* overwrite = addElement(element, REPR_OVERWRITE);
    TiXmlElement* zoomRange = addElement(addElement(overwrite, REPR_FILTER), REPR_ZOOM_RANGE);
    setIntAttr(zoomRange, MIN_ATTR, minZoom);
    setIntAttr(zoomRange, MAX_ATTR, maxZoom);
    serializeToTag(overwrite, look, delegate, errors);
}

// Needs exactly one '#' and something beside it: "#a" gives "a" and "doc#a" stays whole, while
// "a", "#" and "#a#b" give nothing.
std::optional<std::string> VMapsMLStyle::nameInReference(std::string_view reference)
{
    if (std::count(reference.begin(), reference.end(), '#') != 1 || reference == "#")
        return std::nullopt;
    return std::string(reference.substr(reference.starts_with('#') ? 1 : 0));
}

// The inverse of nameInReference: "a" becomes "#a", and "doc#a" is returned unchanged.
std::string VMapsMLStyle::referenceTo(const std::string& name)
{
    return name.find('#') == std::string::npos ? '#' + name : name;
}

void VMapsMLStyle::applyStyle(const SharedPtr& other)
{
    name_ = other->name_;
    definition_ = other->definition_;
    // The other style's mutex is released before this one's is taken, so the two are never held
    // together and cannot deadlock.
    setParentStyle(other->getParentStyle());
}

VMapsMLStyle::SharedPtr VMapsMLStyle::getParentStyle() const
{
    const std::lock_guard lock(parentMutex_);
    return parentStyle_;
}

void VMapsMLStyle::setParentStyle(SharedPtr parent)
{
    const std::lock_guard lock(parentMutex_);
    // After the swap the old parent sits in the parameter, which is destroyed after the lock is
    // released. Its destructor, and those of any ancestors it frees, thus run outside the mutex.
    parentStyle_.swap(parent);
}

template <class Part>
Part VMapsMLStyle::lookUp(Part Look::*part, uint8_t zoom, int generations) const
{
    // Must come first, as definition_ is null in a placeholder and is dereferenced below.
    if (isPlaceholder())
        return nullptr;
    // Level 23 reads index 22. A zoom of 0 or above 23 has no override and goes on to the default.
    if (zoom >= 1 && zoom <= ZOOM_LEVEL_COUNT && definition_->overrides[zoom - 1U].*part)
        return definition_->overrides[zoom - 1U].*part;
    if (definition_->defaults.*part)
        return definition_->defaults.*part;
    const SharedPtr parent = getParentStyle();
    // The count also ends the climb when parents form a circle.
    return parent && generations > 0 ? parent->lookUp(part, zoom, generations - 1) : nullptr;
}

VMapsMLIconStyle::SharedPtr VMapsMLStyle::getIconStyleAtZoomLevel(uint8_t zoom) const
{
    return lookUp(&Look::icon, zoom, MAX_GENERATIONS);
}

VMapsMLXYPair::SharedPtr VMapsMLStyle::getBalloonStyleAtZoomLevel(uint8_t zoom) const
{
    return lookUp(&Look::balloonOffset, zoom, MAX_GENERATIONS);
}

const Definition& VMapsMLStyle::definition() const
{
    // Lets the accessors work on a placeholder. It is static because a reference to it is
    // returned.
    static const Definition NOTHING;
    return definition_ ? *definition_ : NOTHING;
}

bool VMapsMLStyle::equals(const VMapsMLStyle& other, int generations) const
{
    // The placeholder test is needed because definition() makes a placeholder look just like an
    // empty style.
    if (isPlaceholder() != other.isPlaceholder() || !equalDefinitions(definition(), other.definition()))
        return false;
    const SharedPtr parent = getParentStyle();
    const SharedPtr otherParent = other.getParentStyle();
    // With a parent missing on either side, the styles are equal only if both lack one.
    if (!parent || !otherParent)
        return parent == otherParent;
    // At the limit the remaining ancestors count as equal, so comparing circular chains ends too.
    return generations == 0 || parent->equals(*otherParent, generations - 1);
}

} // namespace Orvik
