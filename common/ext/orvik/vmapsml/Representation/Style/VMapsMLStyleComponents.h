/*
 * Holds the small value types of a style, which nest: pixel pairs give a picture its offset and
 * size, and pictures make up an icon, while the line stroke stands apart. Each type is made from
 * an XML element by its `createWithTag` or directly by its constructor, and goes back into an
 * element through `serializeToTag`. There are no setters, so a change means a new object. Parts
 * are held by shared pointer, so several owners can use one part without copying it.
 */
#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLColor.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLImage.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLNumber.h"

/// The values of which a style is made. They are immutable, and shared between the zoom levels of a style.
namespace Orvik {

/// A size or an offset in pixels.
class VMapsMLXYPair {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLXYPair>;

    VMapsMLXYPair(int32_t x, int32_t y) : x_(x), y_(y) {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;

    [[nodiscard]] int32_t getX() const { return x_; }
    [[nodiscard]] int32_t getY() const { return y_; }

    // Compares both numbers by value, so two pairs read from different elements are equal when x
    // and y agree.
    bool operator==(const VMapsMLXYPair&) const = default;

private:
    int32_t x_;
    int32_t y_;
};

/// A picture with its anchor offset and its size. Each of the three may be null.
class VMapsMLImageStyle {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLImageStyle>;

    // The pointers are taken by value and moved in. A caller that passes its own pointer by copy
    // goes on sharing the part.
    VMapsMLImageStyle(VMapsMLImage::SharedPtr image, VMapsMLXYPair::SharedPtr offset, VMapsMLXYPair::SharedPtr size)
        : image_(std::move(image))
        , offset_(std::move(offset))
        , size_(std::move(size))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;

    // The getters return a reference to the member, which is valid only as long as this object
    // lives. Copy the pointer to keep the part longer.
    [[nodiscard]] const VMapsMLImage::SharedPtr& getImage() const { return image_; }
    [[nodiscard]] const VMapsMLXYPair::SharedPtr& getOffset() const { return offset_; }
    [[nodiscard]] const VMapsMLXYPair::SharedPtr& getSize() const { return size_; }

    // Not defaulted like that of the pair: a defaulted comparison would compare the three pointers
    // by address, and equal pictures read from separate elements would differ.
    bool operator==(const VMapsMLImageStyle& other) const;

private:
    VMapsMLImage::SharedPtr image_;
    VMapsMLXYPair::SharedPtr offset_;
    VMapsMLXYPair::SharedPtr size_;
};

/// An icon: its own picture and, or else null, a shadow.
class VMapsMLIconStyle {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLIconStyle>;

    // Stores both pointers unchecked, so a null shadow is kept as it is and readers of
    // `getShadowStyle` have to test for it.
    VMapsMLIconStyle(VMapsMLImageStyle::SharedPtr self, VMapsMLImageStyle::SharedPtr shadow)
        : self_(std::move(self))
        , shadow_(std::move(shadow))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;

    [[nodiscard]] const VMapsMLImageStyle::SharedPtr& getSelfStyle() const { return self_; }
    [[nodiscard]] const VMapsMLImageStyle::SharedPtr& getShadowStyle() const { return shadow_; }

    bool operator==(const VMapsMLIconStyle& other) const;

private:
    VMapsMLImageStyle::SharedPtr self_;
    VMapsMLImageStyle::SharedPtr shadow_;
};

/// The stroke of a line. Neither part is ever null: the defaults are opaque red and a width of 1.
class VMapsMLLineStyle {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLLineStyle>;

    // Puts in no defaults and checks nothing. Whoever calls it has to pass both parts, or the rule
    // that neither is null no longer holds.
    VMapsMLLineStyle(VMapsMLColor::SharedPtr strokeColor, VMapsMLNumber::SharedPtr strokeWidth)
        : strokeColor_(std::move(strokeColor))
        , strokeWidth_(std::move(strokeWidth))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;

    [[nodiscard]] const VMapsMLColor::SharedPtr& getStrokeColor() const { return strokeColor_; }
    [[nodiscard]] const VMapsMLNumber::SharedPtr& getStrokeWidth() const { return strokeWidth_; }

    bool operator==(const VMapsMLLineStyle& other) const;

private:
    VMapsMLColor::SharedPtr strokeColor_;
    VMapsMLNumber::SharedPtr strokeWidth_;
};

} // namespace Orvik
