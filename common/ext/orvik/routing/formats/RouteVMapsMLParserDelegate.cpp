/*
 * Supplies the VMapsML parser with the mass-transit namespace and with metadata objects built from
 * the first child of a metadata element.
 */
#include "common/ext/orvik/routing/formats/RouteVMapsMLParserDelegate.h"

#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaDataParser.h"

#include <tinyxml.h>

namespace Orvik::Routing {

VMapsMLMetaData::SharedPtr
RouteVMapsMLParserDelegate::createMetaDataWithTag(const TiXmlElement* element,
                                                  const VMapsMLStyles::SharedPtr& /*styles*/,
                                                  const VMapsMLErrorCollector::SharedPtr& errors, bool* handled)
{
    *handled = true;
    // An element without children has already been marked as handled, so it yields no metadata.
    const TiXmlElement* content = element->FirstChildElement();
    return content ? VMapsMLMetaDataParser::createWithTag(content, shared_from_this(), errors) : nullptr;
}

void RouteVMapsMLParserDelegate::registerNamespaces(StringToStringMap* uriToPrefix,
                                                    const VMapsMLErrorCollector::SharedPtr& /*errors*/)
{
    // An existing entry for this namespace is kept, since emplace does not overwrite.
    uriToPrefix->emplace(MT_NAMESPACE, MT_PREFIX);
}

VMapsMLStylesMemCache& RouteVMapsMLParserDelegate::memCache()
{
    // Created on the first call and shared by all delegates until the program ends.
    static VMapsMLStylesMemCache shared;
    return shared;
}

} // namespace Orvik::Routing
