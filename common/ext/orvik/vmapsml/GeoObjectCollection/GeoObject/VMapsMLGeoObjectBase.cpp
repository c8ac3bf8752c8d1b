#include "common/ext/orvik/vmapsml/GeoObjectCollection/GeoObject/VMapsMLGeoObjectBase.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"

namespace Orvik {
namespace {

std::vector<std::string> readNames(const TagReader& object)
{
    std::vector<std::string> names;
    for (const TiXmlElement* name : object.children(GML_NAME))
        names.emplace_back(object.reading(name).text());
    return names;
}

std::vector<VMapsMLMetaData::SharedPtr> readMetaData(const TagReader& object, const VMapsMLStyles::SharedPtr& styles,
                                                     VMapsMLDelegate& delegate,
                                                     const VMapsMLErrorCollector::SharedPtr& errors)
{
    std::vector<VMapsMLMetaData::SharedPtr> metaData;
    for (const TiXmlElement* property : object.children(GML_META_DATA_PROPERTY)) {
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
    if (!styles)
        return tag.fail<VMapsMLInvalidArgumentError>();

    const char* id = tag.attribute(GML_ID);
    const auto boundedBy = tag.optional<VMapsMLRect>(GML_BOUNDED_BY);
    const char* description = tag.optionalText(GML_DESCRIPTION);
    std::vector<std::string> names = readNames(tag);
    std::vector<VMapsMLMetaData::SharedPtr> metaData;
    if (delegate)
        metaData = readMetaData(tag, styles, *delegate, errors);
    VMapsMLStyle::SharedPtr style;
    if (tag.child(VMAPS_STYLE)) {
        const char* reference = tag.required(VMAPS_STYLE).text();
        if (!tag.failed())
            style = styles->retrieveStyleByRef(reference, delegate, errors);
        tag.judgeByCollector();
    }
    return tag.make<VMapsMLGeoObjectBase>(id ? id : "", description, std::move(style), boundedBy, std::move(names),
                                          std::move(metaData));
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
