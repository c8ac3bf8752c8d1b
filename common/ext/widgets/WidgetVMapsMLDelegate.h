#pragma once

#include "common/ext/orvik/vmapsml/VMapsMLEmptyDelegate.h"
#include "common/ext/widgets/WidgetInfo.h"

namespace Widget {

/// Teaches the markup parser the metadata of one kind of layer, and offers it the package's own styles.
class WidgetVMapsMLDelegate : public Orvik::VMapsMLEmptyDelegate {
public:
    WidgetVMapsMLDelegate(Orvik::StylesMap styles, LayerKind layerKind)
        : styles_(std::move(styles))
        , layerKind_(layerKind)
    {}

    /// Reads the "vmaps:AnyMetaData" of an object's first property, and none of its others.
    Orvik::VMapsMLMetaData::SharedPtr createMetaDataWithTag(const TiXmlElement* element,
                                                            const Orvik::VMapsMLStyles::SharedPtr& styles,
                                                            const Orvik::VMapsMLErrorCollector::SharedPtr& errors,
                                                            bool* handled) override;
    [[nodiscard]] Orvik::VMapsMLStyle::SharedPtr getNotOverwritableStyle(const std::string& name) const override;
    void registerNamespaces(Orvik::StringToStringMap* uriToPrefix,
                            const Orvik::VMapsMLErrorCollector::SharedPtr& errors) override;

    /// Only logs the URL and leaves `bytes` alone: the images of a layer are never fetched.
    static void downloadFromURL(const std::string& url, std::vector<uint8_t>& bytes,
                                const Orvik::VMapsMLErrorCollector::SharedPtr& errors);

private:
    const Orvik::StylesMap styles_;
    const LayerKind layerKind_;
};

} // namespace Widget
