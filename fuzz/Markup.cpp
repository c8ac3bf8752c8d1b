/*
 * Parses the input as a document, which is written out and parsed again, and separately as a set
 * of styles, each written to an element. One delegate and one error collector serve all these
 * steps; the delegate supplies metadata and a namespace prefix.
 */
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaDataParser.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleResolveService.h"
#include "common/ext/orvik/vmapsml/VMapsML.h"
#include "common/ext/orvik/vmapsml/VMapsMLEmptyDelegate.h"
#include "common/src/io/Bytes.h"
#include "fuzz/Fuzz.h"

#include <tinyxml.h>

using namespace Orvik;

namespace {

// Must be owned by a shared pointer, since shared_from_this() hands it on to the metadata parser.
struct MassTransitDelegate : VMapsMLEmptyDelegate {
    VMapsMLMetaData::SharedPtr createMetaDataWithTag(const TiXmlElement* element, const VMapsMLStyles::SharedPtr&,
                                                     const VMapsMLErrorCollector::SharedPtr& errors, bool*) override
    {
        // The metadata is made from the first child element; an element without one yields none.
        const TiXmlElement* content = element->FirstChildElement();
        return content ? VMapsMLMetaDataParser::createWithTag(content, shared_from_this(), errors) : nullptr;
    }

    void registerNamespaces(StringToStringMap* uriToPrefix, const VMapsMLErrorCollector::SharedPtr&) override
    {
        uriToPrefix->emplace(MT_NAMESPACE, MT_PREFIX);
    }
};

} // namespace

/// The bytes as a document, which is also written back, and as a reply of the style server.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const IO::Bytes bytes(data, data + size);
    const auto delegate = vboost::make_shared<MassTransitDelegate>();
    const auto errors = vboost::make_shared<VMapsMLErrorCollector>();

    const VMapsML::SharedPtr document = VMapsML::processVMapsML(IO::asText(bytes), delegate, errors);
    // A parse has to end in either a document or an error, never both or neither. The check comes
    // before the collector is used again, as later steps may add errors of their own.
    if ((document == nullptr) != errors->hasError())
        std::abort();
    // The result of the second parse is dropped, so a difference between the two documents goes
    // unnoticed here.
    if (document)
        VMapsML::processVMapsML(document->serializeToString(delegate, errors), delegate, errors);

    if (const VMapsMLStyles::SharedPtr styles = VMapsMLStyleResolveService::parseStyles(bytes, delegate)) {
        for (const auto& [name, style] : *styles->getStylesMap()) {
            // Each style gets a new element, so nothing written for one style is mixed with the
            // next.
            TiXmlElement element(REPR_STYLE);
            style->serializeToTag(&element, delegate, errors);
        }
    }
    return 0;
}
