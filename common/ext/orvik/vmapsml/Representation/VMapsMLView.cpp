/*
 * Reads the view of a document, a map type and a bounding rectangle, from its XML element.
 */
#include "common/ext/orvik/vmapsml/Representation/VMapsMLView.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/src/util/EnumWords.h"

namespace Orvik {

VMapsMLView::SharedPtr VMapsMLView::createWithTag(const TiXmlElement* element,
                                                  const VMapsMLDelegate::SharedPtr& delegate,
                                                  const VMapsMLErrorCollector::SharedPtr& errors)
{
    static constexpr std::string_view MAP_TYPE_WORDS[] = {"MAP", "SATELLITE", "HYBRID"};

    const TagReader tag(element, delegate, errors);
    // A missing element is valid and leaves `NOT_GIVEN`. An element that is present must hold one
    // of the three words: "TERRAIN" would empty the optional and fail the parse.
    std::optional mapType = VMapsMLMapType::NOT_GIVEN;
    if (tag.child(REPR_MAP_TYPE))
        mapType = Util::enumForWord<VMapsMLMapType>(MAP_TYPE_WORDS, tag.optionalText(REPR_MAP_TYPE));
    if (!mapType)
        return tag.fail<VMapsMLInvalidFormatError>();
    return tag.make<VMapsMLView>(*mapType, tag.optional<VMapsMLRect>(GML_BOUNDED_BY));
}

} // namespace Orvik
