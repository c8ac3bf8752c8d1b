#pragma once

#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyle.h"

#include <span>
#include <utility>

/// The widget classes that layer metadata is made of. They live here because the markup library builds them.
namespace Widget {

/// X and y in pixels.
using Offset = std::pair<int32_t, int32_t>;

/// The picture of a style at one zoom level, without its shadow. Immutable.
class WidgetIcon {
public:
    using SharedPtr = vboost::shared_ptr<WidgetIcon>;

    explicit WidgetIcon(const Orvik::VMapsMLIconStyle::SharedPtr& iconStyle);

    /// A broken icon has no image: its media type and data are empty.
    [[nodiscard]] bool isBroken() const { return image_ == nullptr; }
    [[nodiscard]] std::string getMediaType() const { return image_ ? image_->getMediaType() : std::string(); }
    [[nodiscard]] std::span<const uint8_t> getData() const;
    [[nodiscard]] Offset getOffset() const { return offset_; }

private:
    Orvik::VMapsMLImage::SharedPtr image_;
    Offset offset_;
};

/// A markup style as Java sees it, through a handle. Resolved before it gets there, so any thread may read it.
class WidgetStyle {
public:
    using SharedPtr = vboost::shared_ptr<WidgetStyle>;

    explicit WidgetStyle(Orvik::VMapsMLStyle::SharedPtr style) : style_(std::move(style)) {}

    /// Writes 0 for no style, or else a new handle: the address of a `SharedPtr` that Java must close once.
    static void writeHandle(IO::OutputStream& out, const SharedPtr& style);

    /// Null when the style has no icon there.
    [[nodiscard]] WidgetIcon::SharedPtr getIconAtZoomLevel(uint8_t zoom) const;
    [[nodiscard]] Offset getBalloonStyleAtZoomLevel(uint8_t zoom) const;
    [[nodiscard]] bool hasBalloon() const { return style_->hasBalloon(); }
    [[nodiscard]] const std::string& getStyleID() const { return style_->getName(); }

private:
    Orvik::VMapsMLStyle::SharedPtr style_;
};

} // namespace Widget
