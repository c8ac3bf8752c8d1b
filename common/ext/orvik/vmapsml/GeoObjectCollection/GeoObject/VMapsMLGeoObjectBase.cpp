#include "common/ext/orvik/vmapsml/GeoObjectCollection/GeoObject/VMapsMLGeoObjectBase.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"

namespace Orvik {
namespace {

std::vector<std::string> readNames(const TagReader& object, const TiXmlElement* first)
{
    std::vector<std::string> names;
    for (const TiXmlElement* name : Util::XmlUtils::ElementRange(object.failed() ? nullptr : first, GML_NAME))
        names.emplace_back(object.reading(name).text());
    return names;
}

std::vector<VMapsMLMetaData::SharedPtr> readMetaData(const TagReader& object, const TiXmlElement* first,
                                                     const VMapsMLStyles::SharedPtr& styles, VMapsMLDelegate& delegate,
                                                     const VMapsMLErrorCollector::SharedPtr& errors)
{
    std::vector<VMapsMLMetaData::SharedPtr> metaData;
    for (const TiXmlElement* property :
         Util::XmlUtils::ElementRange(object.failed() ? nullptr : first, GML_META_DATA_PROPERTY)) {
        bool handled = false;
        VMapsMLMetaData::SharedPtr item = delegate.createMetaDataWithTag(property, styles, errors, &handled);
        if (object.judgeByCollector())
            break;
        if (item)
            metaData.push_back(std::move(item));
        if (handled)
            break;
    }
    return metaData;
}

} // namespace

VMapsMLGeoObjectBase::VMapsMLGeoObjectBase(std::string id, std::string description, VMapsMLStyle::SharedPtr style,
                                           VMapsMLRect::SharedPtr boundedBy, std::vector<std::string> names,
                                           std::vector<VMapsMLMetaData::SharedPtr> metaData)
    : id_(std::move(id))
    , description_(std::move(description))
    , style_(std::move(style))
    , boundedBy_(std::move(boundedBy))
    , names_(std::move(names))
    , metaData_(std::move(metaData))
{}

VMapsMLGeoObjectBase::SharedPtr VMapsMLGeoObjectBase::createWithTag(const TiXmlElement* element,
                                                                    const VMapsMLStyles::SharedPtr& styles,
                                                                    const VMapsMLDelegate::SharedPtr& delegate,
                                                                    const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    VMapsMLGeoObjectBase base = readWithTag(tag, childrenOf(tag), styles, delegate, errors);
    return tag.failed() ? nullptr : SharedPtr(new VMapsMLGeoObjectBase(std::move(base)));
}

VMapsMLGeoObjectBase::Children VMapsMLGeoObjectBase::childrenOf(const TagReader& object)
{
    const auto [boundedBy, description, name, metaData, style, point, lineString] = object.firstChildren<7>({
        GML_BOUNDED_BY,
        GML_DESCRIPTION,
        GML_NAME,
        GML_META_DATA_PROPERTY,
        VMAPS_STYLE,
        GML_POINT,
        GML_LINE_STRING,
    });
    return {boundedBy, description, name, metaData, style, point, lineString};
}

VMapsMLGeoObjectBase VMapsMLGeoObjectBase::readWithTag(const TagReader& object, const Children& children,
                                                       const VMapsMLStyles::SharedPtr& styles,
                                                       const VMapsMLDelegate::SharedPtr& delegate,
                                                       const VMapsMLErrorCollector::SharedPtr& errors)
{
    if (!styles)
        object.fail<VMapsMLInvalidArgumentError>();
    if (object.failed())
        return {{}, {}, nullptr, nullptr, {}, {}};

    const char* id = object.attribute(GML_ID);
    auto boundedBy = children.boundedBy ? object.reading(children.boundedBy).as<VMapsMLRect>() : nullptr;
    const char* description = children.description ? children.description->GetText() : nullptr;
    std::vector<std::string> names = readNames(object, children.firstName);
    std::vector<VMapsMLMetaData::SharedPtr> metaData;
    if (delegate)
        metaData = readMetaData(object, children.firstMetaData, styles, *delegate, errors);
    VMapsMLStyle::SharedPtr style;
    if (children.style && !object.failed()) {
        const char* reference = object.reading(children.style).text();
        if (!object.failed())
            style = styles->retrieveStyleByRef(reference, delegate, errors);
        object.judgeByCollector();
    }
    if (object.failed())
        return {{}, {}, nullptr, nullptr, {}, {}};
    return {id ? id : "",     description ? description : "",
            std::move(style), std::move(boundedBy),
            std::move(names), std::move(metaData)};
}

void VMapsMLGeoObjectBase::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                          const VMapsMLErrorCollector::SharedPtr& errors) const
{
    if (!id_.empty())
        setAttr(element, GML_ID, id_);
    if (!description_.empty())
        addTextElement(element, GML_DESCRIPTION, description_);
    for (const std::string& name : names_)
        addTextElement(element, GML_NAME, name);
    if (style_)
        addTextElement(element, VMAPS_STYLE, VMapsMLStyle::referenceTo(style_->getName()));
    if (boundedBy_) {
        boundedBy_->serializeToTag(addElement(element, GML_BOUNDED_BY), delegate, errors);
        if (errors->hasError())
            return;
    }
    delegate->serializeToTag(this, element, delegate, errors);
}

bool VMapsMLGeoObjectBase::operator==(const VMapsMLGeoObjectBase& other) const
{
    return id_ == other.id_ && description_ == other.description_ && equalParts(style_, other.style_) &&
           equalParts(boundedBy_, other.boundedBy_) && names_ == other.names_ &&
           metaData_.size() == other.metaData_.size();
}

} // namespace Orvik
