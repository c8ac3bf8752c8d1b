#include "common/ext/orvik/vmapsml/GeoObjectCollection/GeoObject/VMapsMLGeoObject.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"

namespace Orvik {

VMapsMLGeoPoint::SharedPtr VMapsMLGeoPoint::createWithTag(const TiXmlElement* element,
                                                          const VMapsMLStyles::SharedPtr& styles,
                                                          const VMapsMLDelegate::SharedPtr& delegate,
                                                          const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    if (tag.failed())
        return nullptr;
    const auto base = VMapsMLGeoObjectBase::createWithTag(element, styles, delegate, errors);
    if (tag.judgeByCollector())
        return nullptr;
    // Without a position the point parser is handed null, which it refuses.
    const TagReader geometry = tag.required(GML_POINT);
    const auto point = geometry.reading(geometry.child(GML_POS)).as<VMapsMLPoint>();
    return tag.failed() ? nullptr : vboost::make_shared<VMapsMLGeoPoint>(std::move(*base), *point);
}

void VMapsMLGeoPoint::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                     const VMapsMLErrorCollector::SharedPtr& errors) const
{
    VMapsMLGeoObjectBase::serializeToTag(element, delegate, errors);
    if (!errors->hasError())
        point_.serializeToTag(addElement(addElement(element, GML_POINT), GML_POS), delegate, errors);
}

VMapsMLLineString::SharedPtr VMapsMLLineString::createWithTag(const TiXmlElement* element,
                                                              const VMapsMLStyles::SharedPtr& styles,
                                                              const VMapsMLDelegate::SharedPtr& delegate,
                                                              const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    if (tag.failed())
        return nullptr;
    const auto base = VMapsMLGeoObjectBase::createWithTag(element, styles, delegate, errors);
    if (tag.judgeByCollector())
        return nullptr;
    const TagReader line = tag.required(GML_LINE_STRING);

    std::vector<VMapsMLPoint> points;
    if (const TiXmlElement* list = line.child(GML_POS_LIST)) {
        VMapsMLPoint::fillPointListWithPosListTag(list, &points, errors);
        line.judgeByCollector();
    } else {
        for (const TiXmlElement* position : line.children(GML_POS)) {
            if (const auto point = line.reading(position).as<VMapsMLPoint>())
                points.push_back(*point);
        }
    }
    if (points.size() < 2)
        line.fail<VMapsMLInvalidFormatError>();
    return tag.failed() ? nullptr : vboost::make_shared<VMapsMLLineString>(std::move(*base), std::move(points));
}

void VMapsMLLineString::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                       const VMapsMLErrorCollector::SharedPtr& errors) const
{
    VMapsMLGeoObjectBase::serializeToTag(element, delegate, errors);
    if (errors->hasError())
        return;
    TiXmlElement* list = addElement(addElement(element, GML_LINE_STRING), GML_POS_LIST);
    VMapsMLPoint::serializeToTag(points_, list, delegate, errors);
}

VMapsMLGeoObjectBase::SharedPtr VMapsMLGeoObject::createWithTag(const TiXmlElement* element,
                                                                const VMapsMLStyles::SharedPtr& styles,
                                                                const VMapsMLDelegate::SharedPtr& delegate,
                                                                const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    if (tag.child(GML_POINT))
        return VMapsMLGeoPoint::createWithTag(element, styles, delegate, errors);
    if (tag.child(GML_LINE_STRING))
        return VMapsMLLineString::createWithTag(element, styles, delegate, errors);
    return tag.fail<VMapsMLTagMissedError>();
}

} // namespace Orvik
