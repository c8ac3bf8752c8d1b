#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLPoint.h"

namespace Orvik {

/// The `gml:Envelope` below an element. The corners are taken as they come; nothing orders them.
class VMapsMLRect {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLRect>;

    VMapsMLRect(VMapsMLPoint lowerCorner, VMapsMLPoint upperCorner)
        : lowerCorner_(lowerCorner)
        , upperCorner_(upperCorner)
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;

    [[nodiscard]] VMapsMLPoint getLowerCorner() const { return lowerCorner_; }
    [[nodiscard]] VMapsMLPoint getUpperCorner() const { return upperCorner_; }

    bool operator==(const VMapsMLRect&) const = default;

private:
    VMapsMLPoint lowerCorner_;
    VMapsMLPoint upperCorner_;
};

} // namespace Orvik
