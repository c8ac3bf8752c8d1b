#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLDelegate.h"

namespace Orvik {

/// An element whose text is one number.
class VMapsMLNumber {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLNumber>;

    explicit VMapsMLNumber(float value) : value_(value) {}

    static SharedPtr getOne();

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;

    [[nodiscard]] float GetValue() const { return value_; }

    bool operator==(const VMapsMLNumber&) const = default;

private:
    float value_;
};

} // namespace Orvik
