#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLRect.h"

namespace Orvik {

enum class VMapsMLMapType : int32_t { NOT_GIVEN = -1, MAP, SATELLITE, HYBRID };

/// On which kind of map, and over which area, a document wants to be shown.
class VMapsMLView {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLView>;

    VMapsMLView(VMapsMLMapType mapType, VMapsMLRect::SharedPtr boundedBy)
        : mapType_(mapType)
        , boundedBy_(std::move(boundedBy))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    [[nodiscard]] VMapsMLMapType getMapType() const { return mapType_; }
    /// Null when the view names no area.
    [[nodiscard]] const VMapsMLRect::SharedPtr& getBoundedByRect() const { return boundedBy_; }

private:
    VMapsMLMapType mapType_;
    VMapsMLRect::SharedPtr boundedBy_;
};

} // namespace Orvik
