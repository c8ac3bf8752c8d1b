#include "common/ext/orvik/vmapsml/GeoObjectCollection/VMapsMLGeoObjectCollection.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/src/io/XmlGuard.h"

#include <algorithm>

namespace Orvik {
namespace {

using GeoObjects = VMapsMLGeoObjectCollection::GeoObjects;

/// Reads a collection and all that is nested in it. `depth` counts elements: a tree that the caller built has not
/// passed the guard on XML text.
class CollectionReader {
public:
    CollectionReader(const VMapsMLStyles::SharedPtr& styles, const VMapsMLDelegate::SharedPtr& delegate,
                     const VMapsMLErrorCollector::SharedPtr& errors)
        : styles_(styles)
        , delegate_(delegate)
        , errors_(errors)
    {}

    VMapsMLGeoObjectCollection::SharedPtr read(const TiXmlElement* element, int depth) const
    {
        const TagReader tag(element, delegate_, errors_);
        if (depth > Util::XmlGuard::MAX_DEPTH)
            return tag.fail<VMapsMLInvalidFormatError>();
        if (tag.failed())
            return nullptr;

        const auto base = VMapsMLGeoObjectBase::createWithTag(element, styles_, delegate_, errors_);
        if (tag.judgeByCollector())
            return nullptr;
        const int memberDepth = depth + 2;
        GeoObjects objects;
        if (const TiXmlElement* members = tag.child(GML_FEATURE_MEMBERS))
            fillGeoObjectsListWithFeatureMembers(members, memberDepth, objects);
        else
            fillGeoObjectsListWithFeatureMember(tag, memberDepth, objects);
        tag.judgeByCollector();
        return tag.failed() ? nullptr : vboost::make_shared<VMapsMLGeoObjectCollection>(*base, std::move(objects));
    }

private:
    void fillGeoObjectsListWithFeatureMembers(const TiXmlElement* members, int depth, GeoObjects& objects) const
    {
        for (const TiXmlElement* object : Util::XmlUtils::children(members)) {
            if (!addGeoObjectToListWithTag(object, depth, objects))
                return;
        }
    }

    void fillGeoObjectsListWithFeatureMember(const TagReader& collection, int depth, GeoObjects& objects) const
    {
        for (const TiXmlElement* member : collection.children(GML_FEATURE_MEMBER)) {
            const TiXmlElement* object = member->FirstChildElement();
            if (!object) {
                collection.fail<VMapsMLTagMissedError>();
                return;
            }
            if (!addGeoObjectToListWithTag(object, depth, objects))
                return;
        }
    }

    /// False when the collector then holds an error.
    bool addGeoObjectToListWithTag(const TiXmlElement* object, int depth, GeoObjects& objects) const
    {
        VMapsMLGeoObjectBase::SharedPtr member;
        if (object->ValueStr() == VMAPS_GEO_OBJECT)
            member = VMapsMLGeoObject::createWithTag(object, styles_, delegate_, errors_);
        else if (object->ValueStr() == VMAPS_GEO_OBJECT_COLLECTION)
            member = read(object, depth);
        else
            errors_->raise<VMapsMLInvalidFormatError>();
        if (errors_->hasError())
            return false;
        objects.push_back(std::move(member));
        return true;
    }

    const VMapsMLStyles::SharedPtr& styles_;
    const VMapsMLDelegate::SharedPtr& delegate_;
    const VMapsMLErrorCollector::SharedPtr& errors_;
};

template <class T>
bool equalAs(const VMapsMLGeoObjectBase& a, const VMapsMLGeoObjectBase& b)
{
    return static_cast<const T&>(a) == static_cast<const T&>(b);
}

bool equalMembers(const VMapsMLGeoObjectBase::SharedPtr& a, const VMapsMLGeoObjectBase::SharedPtr& b)
{
    if (a == b)
        return true;
    if (!a || !b || a->getGeoObjectType() != b->getGeoObjectType())
        return false;
    switch (a->getGeoObjectType()) {
    case VMapsMLGeoObjectType::COLLECTION:
        return equalAs<VMapsMLGeoObjectCollection>(*a, *b);
    case VMapsMLGeoObjectType::POINT:
        return equalAs<VMapsMLGeoPoint>(*a, *b);
    case VMapsMLGeoObjectType::LINE_STRING:
        return equalAs<VMapsMLLineString>(*a, *b);
    case VMapsMLGeoObjectType::BASE:
        break;
    }
    return false;
}

} // namespace

VMapsMLGeoObjectCollection::SharedPtr
VMapsMLGeoObjectCollection::createWithTag(const TiXmlElement* element, const VMapsMLStyles::SharedPtr& styles,
                                          const VMapsMLDelegate::SharedPtr& delegate,
                                          const VMapsMLErrorCollector::SharedPtr& errors)
{
    return CollectionReader(styles, delegate, errors).read(element, 1);
}

void VMapsMLGeoObjectCollection::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                                const VMapsMLErrorCollector::SharedPtr& errors) const
{
    VMapsMLGeoObjectBase::serializeToTag(element, delegate, errors);
    if (errors->hasError())
        return;

    TiXmlElement* members = addElement(element, GML_FEATURE_MEMBERS);
    for (const VMapsMLGeoObjectBase::SharedPtr& object : geoObjects_) {
        const VMapsMLGeoObjectType type = object->getGeoObjectType();
        const char* name = type == VMapsMLGeoObjectType::COLLECTION ? VMAPS_GEO_OBJECT_COLLECTION : VMAPS_GEO_OBJECT;
        if (type == VMapsMLGeoObjectType::BASE)
            errors->raise<VMapsMLInternalError>();
        else
            addPart(members, name, object, delegate, errors);
        if (errors->hasError())
            return;
    }
}

bool VMapsMLGeoObjectCollection::operator==(const VMapsMLGeoObjectCollection& other) const
{
    return VMapsMLGeoObjectBase::operator==(other) &&
           std::equal(geoObjects_.begin(), geoObjects_.end(), other.geoObjects_.begin(), other.geoObjects_.end(),
                      equalMembers);
}

} // namespace Orvik
