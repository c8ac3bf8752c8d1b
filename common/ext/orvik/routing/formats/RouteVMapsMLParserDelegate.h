#pragma once

#include "common/ext/orvik/vmapsml/VMapsMLEmptyDelegate.h"

namespace Orvik::Routing {

/// Adds the mass-transit metadata to the markup. All instances share their style caches, which parsing leaves alone.
class RouteVMapsMLParserDelegate final : public VMapsMLEmptyDelegate {
public:
    VMapsMLMetaData::SharedPtr createMetaDataWithTag(const TiXmlElement* element,
                                                     const VMapsMLStyles::SharedPtr& styles,
                                                     const VMapsMLErrorCollector::SharedPtr& errors,
                                                     bool* handled) override;
    void registerNamespaces(StringToStringMap* uriToPrefix, const VMapsMLErrorCollector::SharedPtr& errors) override;

private:
    VMapsMLStylesMemCache& memCache() override;
};

} // namespace Orvik::Routing
