/*
 * Gives the markup parser what a widget layer adds to it: metadata chosen by the layer kind,
 * styles looked up by name, and one namespace. Metadata objects receive this delegate through
 * shared_from_this(), so a shared pointer must own it before parsing begins.
 */
#include "common/ext/widgets/WidgetVMapsMLDelegate.h"

#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLLayerMetaData.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLPublicTransporLayerMetaData.h"
#include "common/src/io/XmlUtils.h"
#include "pal/core/Log.h"

#include <tinyxml.h>

namespace Widget {

Orvik::VMapsMLMetaData::SharedPtr
WidgetVMapsMLDelegate::createMetaDataWithTag(const TiXmlElement* element, const Orvik::VMapsMLStyles::SharedPtr& styles,
                                             const Orvik::VMapsMLErrorCollector::SharedPtr& errors, bool* handled)
{
    *handled = true;
    // Null when the element has no such child; neither branch below is then taken.
    const TiXmlElement* content = element->FirstChildElement(Orvik::VMAPS_ANY_META_DATA);
    if (content && layerKind_ == LayerKind::ORDINARY)
        return Orvik::VMapsMLLayerMetaData::createWithTag(content, shared_from_this(), styles, errors);
    if (content && layerKind_ == LayerKind::PUBLIC_TRANSPORT)
        return Orvik::VMapsMLPublicTransporLayerMetaData::createWithTag(content, shared_from_this(), styles, errors);
    // Reached without a matching child or for another layer kind. handled is already true, so the
    // caller gets null together with a claim that the element was dealt with.
    return nullptr;
}

Orvik::VMapsMLStyle::SharedPtr WidgetVMapsMLDelegate::getNotOverwritableStyle(const std::string& name) const
{
    // An unknown name gives an empty pointer rather than an error.
    return Orvik::valueOrEmpty(styles_, name);
}

void WidgetVMapsMLDelegate::registerNamespaces(Orvik::StringToStringMap* uriToPrefix,
                                               const Orvik::VMapsMLErrorCollector::SharedPtr&)
{
    uriToPrefix->emplace(Orvik::VMAPS_NAMESPACE, Orvik::VMAPS_PREFIX);
}

void WidgetVMapsMLDelegate::downloadFromURL(const std::string& url, std::vector<uint8_t>& /*bytes*/,
                                            const Orvik::VMapsMLErrorCollector::SharedPtr&)
{
    kdLogFormatMessage("WidgetVMapsMLDelegate::downloadFromURL()[URL: %s]", url.c_str());
}

} // namespace Widget
