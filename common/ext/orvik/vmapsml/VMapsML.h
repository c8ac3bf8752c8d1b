#pragma once

#include "common/ext/orvik/vmapsml/GeoObjectCollection/VMapsMLGeoObjectCollection.h"
#include "common/ext/orvik/vmapsml/Representation/VMapsMLRepresentation.h"

class TiXmlDocument;

namespace IO {
class InputStream;
}

namespace Util {
class XmlGuard;
}

namespace Orvik {

/// A markup document: a tree of geo objects and the representation that styles them. It may be parsed on any thread
/// and then handed to the main thread to have its styles resolved. Always owned by a shared pointer.
class VMapsML : public VMapsMLStyleResolveServiceDelegate, public vboost::enable_shared_from_this<VMapsML> {
public:
    using SharedPtr = vboost::shared_ptr<VMapsML>;

    VMapsML(VMapsMLRepresentation::SharedPtr representation, VMapsMLGeoObjectCollection::SharedPtr collection)
        : representation_(std::move(representation))
        , collection_(std::move(collection))
    {}

    /// Each clears `errors` first and needs a delegate. A bad document gives null and one error.
    static SharedPtr processVMapsML(std::string_view text, const VMapsMLDelegate::SharedPtr& delegate,
                                    const VMapsMLErrorCollector::SharedPtr& errors);
    static SharedPtr processVMapsML(const Util::XmlGuard& guarded, const VMapsMLDelegate::SharedPtr& delegate,
                                    const VMapsMLErrorCollector::SharedPtr& errors);
    static SharedPtr processVMapsML(const vboost::shared_ptr<IO::InputStream>& stream,
                                    const VMapsMLDelegate::SharedPtr& delegate,
                                    const VMapsMLErrorCollector::SharedPtr& errors);
    /// Rewrites the prefixes of `document` in place.
    static SharedPtr processVMapsML(TiXmlDocument& document, const VMapsMLDelegate::SharedPtr& delegate,
                                    const VMapsMLErrorCollector::SharedPtr& errors);

    /// Reads a `vmaps:vmaps` element whose prefixes are canonical already.
    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    /// Writes the geo objects only, not the view or the styles. Failure shows in `errors` alone.
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;
    [[nodiscard]] std::string serializeToString(const VMapsMLDelegate::SharedPtr& delegate,
                                                const VMapsMLErrorCollector::SharedPtr& errors) const;

    /// Null when the document has no geo objects.
    [[nodiscard]] const VMapsMLGeoObjectCollection::SharedPtr& getGeoObjectCollection() const { return collection_; }
    [[nodiscard]] const VMapsMLRepresentation::SharedPtr& getRepresentation() const { return representation_; }
    /// A copy of the style table's map; null once the styles are resolved.
    [[nodiscard]] vboost::shared_ptr<StylesMap> getStylesMap() const;

    /// Fetches the styles that the document names but does not define, and keeps the document alive until
    /// `resolveDelegate`, which is held weakly, has been told. True when that has happened already.
    bool resolveStyles(const vboost::shared_ptr<VMapsMLResolveDelegate>& resolveDelegate,
                       vboost::shared_ptr<VMapsMLResolveDelegate::Context> context,
                       const VMapsMLDelegate::SharedPtr& delegate, const VMapsMLErrorCollector::SharedPtr& errors);

    void onStylesResolvedAndCached(const VMapsMLStyles::SharedPtr& styles,
                                   const VMapsMLErrorCollector::SharedPtr& errors) override;

    /// Compares the geo objects only.
    bool operator==(const VMapsML& other) const;

private:
    [[nodiscard]] VMapsMLStyles::SharedPtr styleTable() const;

    VMapsMLRepresentation::SharedPtr representation_;
    VMapsMLGeoObjectCollection::SharedPtr collection_;

    /// Set while a resolution is under way.
    SharedPtr self_;
    bool inResolveCall_ = false;
    vboost::weak_ptr<VMapsMLResolveDelegate> resolveDelegate_;
    vboost::shared_ptr<VMapsMLResolveDelegate::Context> context_;
};

} // namespace Orvik
