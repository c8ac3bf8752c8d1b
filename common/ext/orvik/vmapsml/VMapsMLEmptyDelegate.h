#pragma once

#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaData.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleCaches.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyles.h"

namespace Orvik {

/// The delegate that extends nothing, and a base for those that extend little. It also offers its owner style caches
/// apart from the service's, which parsing does not consult.
class VMapsMLEmptyDelegate : public VMapsMLDelegate {
public:
    VMapsMLMetaData::SharedPtr createMetaDataWithTag(const TiXmlElement*, const VMapsMLStyles::SharedPtr&,
                                                     const VMapsMLErrorCollector::SharedPtr&, bool* handled) override;
    [[nodiscard]] VMapsMLStyle::SharedPtr getNotOverwritableStyle(const std::string&) const override { return nullptr; }
    [[nodiscard]] VMapsMLStyle::SharedPtr getOverwritableStyle(const std::string&) const override { return nullptr; }
    void registerNamespaces(StringToStringMap*, const VMapsMLErrorCollector::SharedPtr&) override {}
    void serializeToTag(const VMapsMLGeoObjectBase*, TiXmlElement*, const SharedPtr&,
                        const VMapsMLErrorCollector::SharedPtr&) override
    {}

    /// A style found in a file is not kept in memory.
    VMapsMLStyle::SharedPtr getCachedStyle(const std::string& name, bool memoryOnly);
    void saveToCache(const VMapsMLStyle::SharedPtr& style);
    /// Keeps the files of the last 30 days.
    void clearFileCache();
    void clearMemCache() { memCache().clearCache(); }

    static constexpr int getMaxRequestStyleCount() { return 1; }
    static std::string createStyleURL(const std::vector<std::string>& names, const std::string& uuid,
                                      float scaleFactor);

private:
    /// A subclass may share one among its instances.
    virtual VMapsMLStylesMemCache& memCache() { return memCache_; }

    VMapsMLStylesMemCache memCache_;
    VMapsMLStylesFileCache fileCache_;
};

} // namespace Orvik
