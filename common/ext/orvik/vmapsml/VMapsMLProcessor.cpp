/*
 * Runs a configured processor by forwarding its calls to `VMapsML`. Each call makes a new helper,
 * the delegate through which the library asks for namespaces, system styles and metadata. The
 * helper copies no settings but reads them from the processor when asked, so a change to the
 * processor also reaches helpers that are still in use.
 */
#include "common/ext/orvik/vmapsml/VMapsMLProcessor.h"

#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"

namespace Orvik {
namespace {

/// Answers the library's questions from a processor's configuration.
class VMapsMLProcessorHelper : public VMapsMLDelegate {
public:
    explicit VMapsMLProcessorHelper(VMapsMLProcessor::SharedPtr processor) : processor_(std::move(processor)) {}

    VMapsMLMetaData::SharedPtr createMetaDataWithTag(const TiXmlElement* element,
                                                     const VMapsMLStyles::SharedPtr& /*styles*/,
                                                     const VMapsMLErrorCollector::SharedPtr& errors,
                                                     bool* handled) override
    {
        const auto& reader = processor_->getMetaDataProcessor();
        // The caller's reader receives this helper as its delegate, so whatever it parses further
        // follows the same configuration.
        return reader ? reader->createMetaDataWithTag(element, shared_from_this(), errors, handled) : nullptr;
    }

    VMapsMLStyle::SharedPtr getNotOverwritableStyle(const std::string& name) const override
    {
        // Searched in the order of registration, which is why the first style of a name holds.
        // Each entry is dereferenced, so a null style must not be registered.
        for (const VMapsMLStyle::SharedPtr& style : processor_->getSystemStyles()) {
            if (style->getName() == name)
                return style;
        }
        return nullptr;
    }

    VMapsMLStyle::SharedPtr getOverwritableStyle(const std::string& /*name*/) const override { return nullptr; }

    void registerNamespaces(StringToStringMap* uriToPrefix, const VMapsMLErrorCollector::SharedPtr&) override
    {
        processor_->copyRegisteredNamespaces(uriToPrefix);
    }

    void serializeToTag(const VMapsMLGeoObjectBase* object, TiXmlElement* element,
                        const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) override
    {
        const auto& writer = processor_->getMetaDataProcessor();
        if (!writer)
            return;
        // Every metadata object gets a property element of its own, which is added before the
        // writer runs.
        for (const VMapsMLMetaData::SharedPtr& metaData : object->getMetaData())
            writer->serializeToTag(metaData, addElement(element, GML_META_DATA_PROPERTY), delegate, errors);
    }

private:
    // Keeps the processor alive for as long as anything holds the helper. The processor stores no
    // helper, so the two form no cycle.
    VMapsMLProcessor::SharedPtr processor_;
};

// `VMapsML` dereferences the collector without a check, so a null one is replaced by a temporary.
// What it gathers is then lost to the caller, for whom a null document is the only sign that
// `process` failed.
VMapsMLErrorCollector::SharedPtr orNew(const VMapsMLErrorCollector::SharedPtr& errors)
{
    return errors ? errors : vboost::make_shared<VMapsMLErrorCollector>();
}

} // namespace

VMapsML::SharedPtr VMapsMLProcessor::process(std::string_view text, const VMapsMLErrorCollector::SharedPtr& errors)
{
    return VMapsML::processVMapsML(text, makeDelegate(), orNew(errors));
}

VMapsML::SharedPtr VMapsMLProcessor::process(const vboost::shared_ptr<IO::InputStream>& stream,
                                             const VMapsMLErrorCollector::SharedPtr& errors)
{
    return VMapsML::processVMapsML(stream, makeDelegate(), orNew(errors));
}

std::string VMapsMLProcessor::serialize(const VMapsML::SharedPtr& document,
                                        const VMapsMLErrorCollector::SharedPtr& errors)
{
    return document->serializeToString(makeDelegate(), orNew(errors));
}

bool VMapsMLProcessor::resolveStyles(const VMapsML::SharedPtr& document,
                                     const vboost::shared_ptr<VMapsMLResolveDelegate>& resolveDelegate,
                                     const vboost::shared_ptr<VMapsMLResolveDelegate::Context>& context,
                                     const VMapsMLErrorCollector::SharedPtr& errors)
{
    return document->resolveStyles(resolveDelegate, context, makeDelegate(), errors);
}

VMapsMLDelegate::SharedPtr VMapsMLProcessor::makeDelegate()
{
    // `shared_from_this` needs a shared pointer that already owns the processor, so none of the
    // calls above may be made from a constructor or on a processor on the stack.
    return vboost::make_shared<VMapsMLProcessorHelper>(shared_from_this());
}

} // namespace Orvik
