#include "common/ext/orvik/vmapsml/GeoObjectCollection/GeoObject/VMapsMLGeoObject.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"

namespace Orvik {
namespace {

/// Reads an element as a `Kind`, with all the children that the kind and its base read found in one pass.
template <class Kind>
typename Kind::SharedPtr readWithChildren(const TiXmlElement* element, const VMapsMLStyles::SharedPtr& styles,
                                          const VMapsMLDelegate::SharedPtr& delegate,
                                          const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    if (tag.failed())
        return nullptr;
    return Kind::createWithChildren(tag, VMapsMLGeoObjectBase::childrenOf(tag), styles, delegate, errors);
}

/// Whether a point or a line, its base read, goes on to the geometry that its kind needs: not where the base failed,
/// nor where that element is missing, which ends the parse.
bool goesOnTo(const TiXmlElement* geometry, const TagReader& object)
{
    if (object.judgeByCollector())
        return false;
    if (!geometry) {
        object.fail<VMapsMLTagMissedError>();
        return false;
    }
    return true;
}

} // namespace

VMapsMLGeoPoint::SharedPtr VMapsMLGeoPoint::createWithTag(const TiXmlElement* element,
                                                          const VMapsMLStyles::SharedPtr& styles,
                                                          const VMapsMLDelegate::SharedPtr& delegate,
                                                          const VMapsMLErrorCollector::SharedPtr& errors)
{
    return readWithChildren<VMapsMLGeoPoint>(element, styles, delegate, errors);
}

VMapsMLGeoPoint::SharedPtr VMapsMLGeoPoint::createWithChildren(const TagReader& object, const Children& children,
                                                               const VMapsMLStyles::SharedPtr& styles,
                                                               const VMapsMLDelegate::SharedPtr& delegate,
                                                               const VMapsMLErrorCollector::SharedPtr& errors)
{
    VMapsMLGeoObjectBase base = readWithTag(object, children, styles, delegate, errors);
    if (!goesOnTo(children.point, object))
        return nullptr;
    // Without a position the point parser is handed null, which it refuses.
    const TagReader geometry = object.reading(children.point);
    const auto point = geometry.reading(geometry.child(GML_POS)).as<VMapsMLPoint>();
    return object.failed() ? nullptr : vboost::make_shared<VMapsMLGeoPoint>(std::move(base), *point);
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
    return readWithChildren<VMapsMLLineString>(element, styles, delegate, errors);
}

VMapsMLLineString::SharedPtr VMapsMLLineString::createWithChildren(const TagReader& object, const Children& children,
                                                                   const VMapsMLStyles::SharedPtr& styles,
                                                                   const VMapsMLDelegate::SharedPtr& delegate,
                                                                   const VMapsMLErrorCollector::SharedPtr& errors)
{
    VMapsMLGeoObjectBase base = readWithTag(object, children, styles, delegate, errors);
    if (!goesOnTo(children.lineString, object))
        return nullptr;
    const TagReader line = object.reading(children.lineString);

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
    return object.failed() ? nullptr : vboost::make_shared<VMapsMLLineString>(std::move(base), std::move(points));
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
    const VMapsMLGeoObjectBase::Children children = VMapsMLGeoObjectBase::childrenOf(tag);
    if (children.point)
        return VMapsMLGeoPoint::createWithChildren(tag, children, styles, delegate, errors);
    if (children.lineString)
        return VMapsMLLineString::createWithChildren(tag, children, styles, delegate, errors);
    return tag.fail<VMapsMLTagMissedError>();
}

} // namespace Orvik
