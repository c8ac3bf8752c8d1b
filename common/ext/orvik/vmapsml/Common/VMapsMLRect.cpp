#include "common/ext/orvik/vmapsml/Common/VMapsMLRect.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"

namespace Orvik {

VMapsMLRect::SharedPtr VMapsMLRect::createWithTag(const TiXmlElement* element,
                                                  const VMapsMLDelegate::SharedPtr& delegate,
                                                  const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const TagReader envelope = tag.required(GML_ENVELOPE);
    const auto lowerCorner = envelope.required(GML_LOWER_CORNER).as<VMapsMLPoint>();
    const auto upperCorner = envelope.required(GML_UPPER_CORNER).as<VMapsMLPoint>();
    return tag.failed() ? nullptr : vboost::make_shared<VMapsMLRect>(*lowerCorner, *upperCorner);
}

void VMapsMLRect::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                 const VMapsMLErrorCollector::SharedPtr& errors) const
{
    TiXmlElement* envelope = addElement(element, GML_ENVELOPE);
    lowerCorner_.serializeToTag(addElement(envelope, GML_LOWER_CORNER), delegate, errors);
    upperCorner_.serializeToTag(addElement(envelope, GML_UPPER_CORNER), delegate, errors);
}

} // namespace Orvik
