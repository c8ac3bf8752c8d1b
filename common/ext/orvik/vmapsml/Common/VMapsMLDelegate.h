#pragma once

#include "common/ext/orvik/vmapsml/Common/StringMap.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLError.h"

class TiXmlElement;

namespace Orvik {

class VMapsML;
class VMapsMLGeoObjectBase;
class VMapsMLMetaData;
class VMapsMLStyle;
class VMapsMLStyles;

/// How a caller extends the markup: with metadata, with styles that a document does not define and with namespaces.
/// Must be owned by a shared pointer. Called on the thread that parses, and on the one that resolves the styles.
class VMapsMLDelegate : public vboost::enable_shared_from_this<VMapsMLDelegate> {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLDelegate>;

    virtual ~VMapsMLDelegate() = default;

    /// Reads one `gml:metaDataProperty` of a geo object; null adds nothing to the object. Setting `*handled` skips
    /// the object's further properties.
    virtual vboost::shared_ptr<VMapsMLMetaData> createMetaDataWithTag(const TiXmlElement* element,
                                                                      const vboost::shared_ptr<VMapsMLStyles>& styles,
                                                                      const VMapsMLErrorCollector::SharedPtr& errors,
                                                                      bool* handled) = 0;

    /// A style that neither a document nor the style server may redefine, or null.
    [[nodiscard]] virtual vboost::shared_ptr<VMapsMLStyle> getNotOverwritableStyle(const std::string& name) const = 0;

    /// A fallback for a style that the server did not deliver, or null.
    [[nodiscard]] virtual vboost::shared_ptr<VMapsMLStyle> getOverwritableStyle(const std::string& name) const = 0;

    /// Adds the canonical prefixes of the caller's own vocabularies. Present entries must stay.
    virtual void registerNamespaces(StringToStringMap* uriToPrefix, const VMapsMLErrorCollector::SharedPtr& errors) = 0;

    /// Writes the metadata of `object` as children of `element`.
    virtual void serializeToTag(const VMapsMLGeoObjectBase* object, TiXmlElement* element, const SharedPtr& delegate,
                                const VMapsMLErrorCollector::SharedPtr& errors) = 0;
};

/// Is told when the styles of a document have been resolved. Documents hold it weakly.
class VMapsMLResolveDelegate {
public:
    /// The caller's own data, carried through a resolution.
    struct Context {
        virtual ~Context() = default;
    };

    virtual ~VMapsMLResolveDelegate() = default;

    /// `synchronous` is true when `resolveStyles` has not returned yet. An error in `errors` means failure.
    virtual void onStylesResolvingFinished(const vboost::shared_ptr<Context>& context,
                                           const vboost::shared_ptr<VMapsML>& document, bool synchronous,
                                           const VMapsMLErrorCollector::SharedPtr& errors) = 0;
};

/// The way back up of resolved styles: from the service to a style table, and from the table to its document.
class VMapsMLStyleResolveServiceDelegate {
public:
    virtual ~VMapsMLStyleResolveServiceDelegate() = default;

    /// `styles` is never null; after a failure it holds what did arrive.
    virtual void onStylesResolvedAndCached(const vboost::shared_ptr<VMapsMLStyles>& styles,
                                           const VMapsMLErrorCollector::SharedPtr& errors) = 0;
};

} // namespace Orvik
