#include "common/ext/orvik/vmapsml/MetaData/VMapsMLLayerMetaData.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"

namespace Orvik {

VMapsMLLayerMetaData::SharedPtr VMapsMLLayerMetaData::createWithTag(const TiXmlElement* element,
                                                                    const VMapsMLDelegate::SharedPtr& delegate,
                                                                    const VMapsMLStyles::SharedPtr& styles,
                                                                    const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    // A balloon is judged by its result alone.
    const TiXmlElement* balloonTag = tag.child("balloon");
    auto balloon = Widget::WidgetBalloon::createWithTag(balloonTag, delegate, styles, errors);
    if (balloonTag && !balloon)
        return nullptr;
    const TiXmlElement* camera = tag.child("CameraMetaData");
    return tag.make<VMapsMLLayerMetaData>(tag.optionalText("url"), tag.optionalText("action"), std::move(balloon),
                                          camera ? Widget::WidgetCameraMetaData::createWithTag(camera) : nullptr);
}

} // namespace Orvik
