#pragma once

#include "common/ext/orvik/vmapsml/VMapsML.h"

namespace Orvik {

/// A caller's own metadata vocabulary, for a `VMapsMLProcessor`. Both work on a `gml:metaDataProperty` element.
class VMapsMLMetaDataProcessor {
public:
    virtual ~VMapsMLMetaDataProcessor() = default;

    virtual VMapsMLMetaData::SharedPtr createMetaDataWithTag(const TiXmlElement* element,
                                                             const VMapsMLDelegate::SharedPtr& delegate,
                                                             const VMapsMLErrorCollector::SharedPtr& errors,
                                                             bool* handled) = 0;
    virtual void serializeToTag(const VMapsMLMetaData::SharedPtr& metaData, TiXmlElement* element,
                                const VMapsMLDelegate::SharedPtr& delegate,
                                const VMapsMLErrorCollector::SharedPtr& errors) = 0;
};

/// A processor keeps one for its owner; the library itself fetches no references.
class VMapsMLURLDownloader {
public:
    virtual ~VMapsMLURLDownloader() = default;
};

/// A parser that is configured once and used for many documents, in place of a delegate of the caller's own.
/// Must be owned by a shared pointer.
class VMapsMLProcessor : public vboost::enable_shared_from_this<VMapsMLProcessor> {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLProcessor>;

    /// The first prefix given for a namespace holds, and the built-in ones come before all.
    void registerNamespace(std::string uri, std::string prefix)
    {
        namespaces_.emplace_back(std::move(uri), std::move(prefix));
    }
    void copyRegisteredNamespaces(StringToStringMap* uriToPrefix) const
    {
        uriToPrefix->insert(namespaces_.begin(), namespaces_.end());
    }

    /// Documents may refer to a system style and cannot redefine it. The first of a name holds.
    void registerSystemStyle(VMapsMLStyle::SharedPtr style) { systemStyles_.push_back(std::move(style)); }
    [[nodiscard]] const std::vector<VMapsMLStyle::SharedPtr>& getSystemStyles() const { return systemStyles_; }

    /// Without one, metadata is neither read nor written.
    void setMetaDataProcessor(vboost::shared_ptr<VMapsMLMetaDataProcessor> processor)
    {
        metaDataProcessor_ = std::move(processor);
    }
    [[nodiscard]] const vboost::shared_ptr<VMapsMLMetaDataProcessor>& getMetaDataProcessor() const
    {
        return metaDataProcessor_;
    }

    void setURLDownloader(vboost::shared_ptr<VMapsMLURLDownloader> downloader)
    {
        urlDownloader_ = std::move(downloader);
    }
    [[nodiscard]] const vboost::shared_ptr<VMapsMLURLDownloader>& getURLDownloader() const { return urlDownloader_; }

    /// In these three, `errors` may be null.
    VMapsML::SharedPtr process(std::string_view text, const VMapsMLErrorCollector::SharedPtr& errors);
    VMapsML::SharedPtr process(const vboost::shared_ptr<IO::InputStream>& stream,
                               const VMapsMLErrorCollector::SharedPtr& errors);
    std::string serialize(const VMapsML::SharedPtr& document, const VMapsMLErrorCollector::SharedPtr& errors);

    bool resolveStyles(const VMapsML::SharedPtr& document,
                       const vboost::shared_ptr<VMapsMLResolveDelegate>& resolveDelegate,
                       const vboost::shared_ptr<VMapsMLResolveDelegate::Context>& context,
                       const VMapsMLErrorCollector::SharedPtr& errors);

private:
    VMapsMLDelegate::SharedPtr makeDelegate();

    std::vector<std::pair<std::string, std::string>> namespaces_;
    std::vector<VMapsMLStyle::SharedPtr> systemStyles_;
    vboost::shared_ptr<VMapsMLMetaDataProcessor> metaDataProcessor_;
    vboost::shared_ptr<VMapsMLURLDownloader> urlDownloader_;
};

} // namespace Orvik
