/*
 * Builds the representation of a document from its XML element, reading the optional view first
 * and then the style table.
 */
#include "common/ext/orvik/vmapsml/Representation/VMapsMLRepresentation.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"

namespace Orvik {

VMapsMLRepresentation::SharedPtr VMapsMLRepresentation::createWithTag(const TiXmlElement* element,
                                                                      const VMapsMLDelegate::SharedPtr& delegate,
                                                                      const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const auto view = tag.optional<VMapsMLView>(REPR_VIEW);
    const auto styles = tag.optional<VMapsMLStyles>(REPR_STYLE);
    // A document without styles gets an empty table instead of null, so names it refers to can
    // still be entered there as placeholders.
    return tag.make<VMapsMLRepresentation>(view, styles ? styles : vboost::make_shared<VMapsMLStyles>());
}

} // namespace Orvik
