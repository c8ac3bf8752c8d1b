/*
 * Reads, writes and compares the parts that styles are made of: number pairs, images, icons and
 * strokes. Each part is parsed by wrapping its element in a TagReader and is written back under
 * the same tags, so a new child has to be added to reading, writing and comparison alike. Absent
 * parts of images and icons stay null, while a stroke gets defaults when it is parsed.
 */
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleComponents.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"

namespace Orvik {

VMapsMLXYPair::SharedPtr VMapsMLXYPair::createWithTag(const TiXmlElement* element,
                                                      const VMapsMLDelegate::SharedPtr& delegate,
                                                      const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const int32_t x = tag.intAttribute(X_ATTR);
    const int32_t y = tag.intAttribute(Y_ATTR);
    return tag.make<VMapsMLXYPair>(x, y);
}

void VMapsMLXYPair::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr&,
                                   const VMapsMLErrorCollector::SharedPtr&) const
{
    setIntAttr(element, X_ATTR, x_);
    setIntAttr(element, Y_ATTR, y_);
}

VMapsMLImageStyle::SharedPtr VMapsMLImageStyle::createWithTag(const TiXmlElement* element,
                                                              const VMapsMLDelegate::SharedPtr& delegate,
                                                              const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    // Separate statements fix the order in which the children are read; as arguments of one call
    // they could be read in any order.
    const auto size = tag.optional<VMapsMLXYPair>(REPR_SIZE);
    const auto offset = tag.optional<VMapsMLXYPair>(REPR_OFFSET);
    const auto image = tag.optional<VMapsMLImage>(REPR_HREF);
    // Offset comes before size here, unlike in the reads above. Both have the same type, so the
    // compiler would not notice a swap.
    return tag.make<VMapsMLImageStyle>(image, offset, size);
}

void VMapsMLImageStyle::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                       const VMapsMLErrorCollector::SharedPtr& errors) const
{
    addPart(element, REPR_SIZE, size_, delegate, errors);
    addPart(element, REPR_OFFSET, offset_, delegate, errors);
    addPart(element, REPR_HREF, image_, delegate, errors);
}

bool VMapsMLImageStyle::operator==(const VMapsMLImageStyle& other) const
{
    return equalParts(offset_, other.offset_) && equalParts(size_, other.size_) && equalParts(image_, other.image_);
}

VMapsMLIconStyle::SharedPtr VMapsMLIconStyle::createWithTag(const TiXmlElement* element,
                                                            const VMapsMLDelegate::SharedPtr& delegate,
                                                            const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    // The icon's own image is described by this very element and not by a child, so the element is
    // read a second time as an image style. Only the shadow has a child of its own.
    const auto self = tag.as<VMapsMLImageStyle>();
    const auto shadow = tag.optional<VMapsMLImageStyle>(REPR_SHADOW);
    return tag.make<VMapsMLIconStyle>(self, shadow);
}

void VMapsMLIconStyle::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                      const VMapsMLErrorCollector::SharedPtr& errors) const
{
    // Writes straight into the icon's element to mirror the reading; addPart would put the image
    // into a child, where createWithTag does not look. The null test is needed because the call
    // goes through the pointer.
    if (self_)
        self_->serializeToTag(element, delegate, errors);
    addPart(element, REPR_SHADOW, shadow_, delegate, errors);
}

bool VMapsMLIconStyle::operator==(const VMapsMLIconStyle& other) const
{
    return equalParts(self_, other.self_) && equalParts(shadow_, other.shadow_);
}

VMapsMLLineStyle::SharedPtr VMapsMLLineStyle::createWithTag(const TiXmlElement* element,
                                                            const VMapsMLDelegate::SharedPtr& delegate,
                                                            const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const auto color = tag.optional<VMapsMLColor>(REPR_STROKE_COLOR);
    const auto width = tag.optional<VMapsMLNumber>(REPR_STROKE_WIDTH);
    // A stroke read from a tag thus has both parts, even if the tag is empty. Since a style
    // replaces its line as a whole, an overwrite that gives only a width turns red and does not
    // keep the colour of the style's defaults.
    return tag.make<VMapsMLLineStyle>(color ? color : VMapsMLColor::getRedColor(),
                                      width ? width : VMapsMLNumber::getOne());
}

void VMapsMLLineStyle::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                      const VMapsMLErrorCollector::SharedPtr& errors) const
{
    // Defaults filled in by parsing are written like given values, so a stroke read without a
    // colour comes out with an explicit red.
    addPart(element, REPR_STROKE_COLOR, strokeColor_, delegate, errors);
    addPart(element, REPR_STROKE_WIDTH, strokeWidth_, delegate, errors);
}

bool VMapsMLLineStyle::operator==(const VMapsMLLineStyle& other) const
{
    // Both parts are dereferenced without a null test, unlike in the comparisons above, so a line
    // style must be constructed with a colour and a width.
    return *strokeColor_ == *other.strokeColor_ && *strokeWidth_ == *other.strokeWidth_;
}

} // namespace Orvik
