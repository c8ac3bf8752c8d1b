#include "common/ext/orvik/vmapsml/Widget/WidgetStyle.h"

#include "common/src/io/OutputStream.h"
#include "pal/jni/Jni.h"

namespace Widget {
namespace {

Offset offsetOrZero(const Orvik::VMapsMLXYPair::SharedPtr& pair)
{
    return pair ? Offset(pair->getX(), pair->getY()) : Offset();
}

} // namespace

WidgetIcon::WidgetIcon(const Orvik::VMapsMLIconStyle::SharedPtr& iconStyle)
{
    if (iconStyle && iconStyle->getSelfStyle()) {
        image_ = iconStyle->getSelfStyle()->getImage();
        offset_ = offsetOrZero(iconStyle->getSelfStyle()->getOffset());
    }
}

std::span<const uint8_t> WidgetIcon::getData() const
{
    return image_ ? std::span(image_->getData()) : std::span<const uint8_t>();
}

void WidgetStyle::writeHandle(IO::OutputStream& out, const SharedPtr& style)
{
    out.writeLongLong(style ? Jni::toHandle(new SharedPtr(style)) : 0);
}

WidgetIcon::SharedPtr WidgetStyle::getIconAtZoomLevel(uint8_t zoom) const
{
    const Orvik::VMapsMLIconStyle::SharedPtr iconStyle = style_->getIconStyleAtZoomLevel(zoom);
    return iconStyle ? vboost::make_shared<WidgetIcon>(iconStyle) : nullptr;
}

Offset WidgetStyle::getBalloonStyleAtZoomLevel(uint8_t zoom) const
{
    return offsetOrZero(style_->getBalloonStyleAtZoomLevel(zoom));
}

} // namespace Widget
