#include "common/ext/orvik/vmapsml/Common/VMapsMLNumber.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "pal/core/Text.h"

namespace Orvik {

VMapsMLNumber::SharedPtr VMapsMLNumber::getOne()
{
    return vboost::make_shared<VMapsMLNumber>(1.0F);
}

VMapsMLNumber::SharedPtr VMapsMLNumber::createWithTag(const TiXmlElement* element,
                                                      const VMapsMLDelegate::SharedPtr& delegate,
                                                      const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    return tag.make<VMapsMLNumber>(static_cast<float>(tag.number()));
}

void VMapsMLNumber::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr&,
                                   const VMapsMLErrorCollector::SharedPtr&) const
{
    addText(element, Text::format("%f", static_cast<double>(value_)));
}

} // namespace Orvik
