#pragma once

#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaData.h"
#include "common/ext/orvik/vmapsml/Widget/WidgetBalloon.h"
#include "common/ext/orvik/vmapsml/Widget/WidgetCameraMetaData.h"

namespace Orvik {

/// The metadata of an ordinary widget layer and of its objects. Its elements carry no prefix, so a default namespace
/// hides them.
class VMapsMLLayerMetaData : public VMapsMLMetaData {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLLayerMetaData>;

    VMapsMLLayerMetaData() : VMapsMLMetaData(VMapsMLMetaDataType::LAYER) {}
    VMapsMLLayerMetaData(std::string url, std::string action, Widget::WidgetBalloon::SharedPtr balloon,
                         Widget::WidgetCameraMetaData::SharedPtr cameraMetaData)
        : VMapsMLMetaData(VMapsMLMetaDataType::LAYER)
        , url_(std::move(url))
        , action_(std::move(action))
        , balloon_(std::move(balloon))
        , cameraMetaData_(std::move(cameraMetaData))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLStyles::SharedPtr& styles,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    [[nodiscard]] const std::string& getUrl() const { return url_; }
    [[nodiscard]] const std::string& getAction() const { return action_; }
    /// Null when absent, like the camera metadata.
    [[nodiscard]] const Widget::WidgetBalloon::SharedPtr& getBalloon() const { return balloon_; }
    [[nodiscard]] const Widget::WidgetCameraMetaData::SharedPtr& getCameraMetaData() const { return cameraMetaData_; }

private:
    std::string url_;
    std::string action_;
    Widget::WidgetBalloon::SharedPtr balloon_;
    Widget::WidgetCameraMetaData::SharedPtr cameraMetaData_;
};

} // namespace Orvik
