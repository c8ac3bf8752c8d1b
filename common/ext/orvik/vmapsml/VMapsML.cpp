/*
 * Turns text, a stream or a TinyXML tree into a document, writes a document back, and sees the
 * resolving of its styles through. The parsing overloads feed one another and end in the one that
 * takes a `TiXmlDocument`, which rewrites the prefixes to canonical ones before `createWithTag`
 * looks for any tag. Reading and writing build their prefix table in the same way, from the
 * built-in namespaces and the delegate's. A style resolution lives in the object's own members
 * from `resolveStyles` until `onStylesResolvedAndCached`, which may run inside that very call or
 * after it.
 */
#include "common/ext/orvik/vmapsml/VMapsML.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/VMapsXMLNamespacesResolver.h"
#include "common/src/io/InputStream.h"
#include "common/src/io/XmlGuard.h"
#include "common/src/io/XmlUtils.h"
#include "pal/core/Arithmetic.h"

#include <algorithm>
#include <utility>

namespace Orvik {
namespace {

StringToStringMap canonicalPrefixes(VMapsMLDelegate& delegate, const VMapsMLErrorCollector::SharedPtr& errors)
{
    // Keyed by namespace, with the prefix as value. The built-in entries go in before the delegate
    // is asked, so a delegate that uses plain `insert`, as `VMapsMLProcessor` does, cannot replace
    // them.
    StringToStringMap prefixes = {
        {VMAPS_NAMESPACE, VMAPS_PREFIX},
        {REPR_NAMESPACE, REPR_PREFIX},
        {GML_NAMESPACE, GML_PREFIX},
        {XSI_NAMESPACE, XSI_PREFIX},
    };
    delegate.registerNamespaces(&prefixes, errors);
    return prefixes;
}

} // namespace

VMapsML::SharedPtr VMapsML::processVMapsML(std::string_view text, const VMapsMLDelegate::SharedPtr& delegate,
                                           const VMapsMLErrorCollector::SharedPtr& errors)
{
    return processVMapsML(Util::XmlGuard(text), delegate, errors);
}

VMapsML::SharedPtr VMapsML::processVMapsML(const Util::XmlGuard& guard, const VMapsMLDelegate::SharedPtr& delegate,
                                           const VMapsMLErrorCollector::SharedPtr& errors)
{
    if (!guard.isSafeToParse()) {
        errors->raise<VMapsMLInvalidFormatError>();
        return nullptr;
    }
    TiXmlDocument document;
    Util::XmlUtils::parse(guard, document);
    return processVMapsML(document, delegate, errors);
}

VMapsML::SharedPtr VMapsML::processVMapsML(const vboost::shared_ptr<IO::InputStream>& stream,
                                           const VMapsMLDelegate::SharedPtr& delegate,
                                           const VMapsMLErrorCollector::SharedPtr& errors)
{
    // A negative count becomes 0 here, because the cast to `size_t` below would turn it into a
    // huge length.
    const int size = std::max(Pal::saturate(stream->available()), 0);
    std::string text(static_cast<size_t>(size), '\0');
    // Cuts the text to what was really read, so that no zero bytes trail into the parser. If 100
    // bytes were asked for and 60 came, 60 stay; a result of -1 leaves an empty text.
    text.resize(static_cast<size_t>(std::clamp(stream->read(text.data(), size), 0, size)));
    return processVMapsML(text, delegate, errors);
}

VMapsML::SharedPtr VMapsML::processVMapsML(TiXmlDocument& document, const VMapsMLDelegate::SharedPtr& delegate,
                                           const VMapsMLErrorCollector::SharedPtr& errors)
{
    // The `hasError` checks below must see only this document's errors; one left over from an
    // earlier use of the collector would end the parse.
    errors->clear();
    // The overload that parses guarded text does not look at the outcome itself, so a syntax error
    // is noticed here.
    if (document.Error()) {
        errors->addError(new VMapsMLTiXmlError(document.ErrorDesc() + (' ' + SourcePlace::current().text())));
        return nullptr;
    }
    StringToStringMap prefixes = canonicalPrefixes(*delegate, errors);
    if (errors->hasError())
        return nullptr;
    // After this, names can be compared with the tag constants whatever prefixes the author chose:
    // with `y` bound to the vmaps namespace, `y:vmaps` has become `vmaps:vmaps`. Namespaces
    // missing from the table are added to it under generated prefixes.
    VMapsXMLNamespacesResolver::resolveXMLNamespaces(&document, errors, &prefixes);
    if (errors->hasError())
        return nullptr;
    // Null goes on to `createWithTag` when the top level has no such element.
    return createWithTag(document.FirstChildElement(VMAPS_VMAPS), delegate, errors);
}

VMapsML::SharedPtr VMapsML::createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                          const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    auto representation = tag.optional<VMapsMLRepresentation>(REPR_REPRESENTATION);
    // An empty representation stands in for a missing one, so `getStyles()` can be called on it
    // below. The representation has to be read before the geo objects, which are given its style
    // table.
    if (!representation)
        representation = vboost::make_shared<VMapsMLRepresentation>();
    VMapsMLGeoObjectCollection::SharedPtr collection;
    if (const TiXmlElement* root = tag.child(VMAPS_GEO_OBJECT_COLLECTION))
        collection = VMapsMLGeoObjectCollection::createWithTag(root, representation->getStyles(), delegate, errors);
    tag.judgeByCollector();
    return tag.make<VMapsML>(representation, collection);
}

void VMapsML::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                             const VMapsMLErrorCollector::SharedPtr& errors) const
{
    const StringToStringMap prefixes = canonicalPrefixes(*delegate, errors);
    if (errors->hasError())
        return;
    // Declared on the outermost element, so that everything written beneath it may use the
    // prefixes, the delegate's included.
    VMapsXMLNamespacesResolver::declareNamespaces(element, prefixes);
    addPart(element, VMAPS_GEO_OBJECT_COLLECTION, collection_, delegate, errors);
}

std::string VMapsML::serializeToString(const VMapsMLDelegate::SharedPtr& delegate,
                                       const VMapsMLErrorCollector::SharedPtr& errors) const
{
    return printDocument(VMAPS_VMAPS, *this, Util::XmlUtils::Layout::INDENTED, delegate, errors);
}

vboost::shared_ptr<StylesMap> VMapsML::getStylesMap() const
{
    const VMapsMLStyles::SharedPtr table = styleTable();
    return table ? vboost::make_shared<StylesMap>(*table->getStylesMap()) : nullptr;
}

bool VMapsML::resolveStyles(const vboost::shared_ptr<VMapsMLResolveDelegate>& resolveDelegate,
                            vboost::shared_ptr<VMapsMLResolveDelegate::Context> context,
                            const VMapsMLDelegate::SharedPtr& delegate, const VMapsMLErrorCollector::SharedPtr& errors)
{
    // Keeps the object alive to the end of this method. The callback may run inside the call and
    // drop `self_`, and the members are still read afterwards.
    const SharedPtr self = shared_from_this();
    self_ = self;
    resolveDelegate_ = resolveDelegate;
    context_ = std::move(context);

    // Passed on to the resolve delegate, which can thus tell an answer given during this call from
    // a later one. It must be set before the table is asked.
    inResolveCall_ = true;
    if (const VMapsMLStyles::SharedPtr table = styleTable())
        table->resolveStyles(delegate, errors, self);
    else
        onStylesResolvedAndCached(nullptr, errors);
    inResolveCall_ = false;
    // `onStylesResolvedAndCached` is what clears `self_`, so null here means that the resolution
    // has ended.
    return self_ == nullptr;
}

void VMapsML::onStylesResolvedAndCached(const VMapsMLStyles::SharedPtr& /*styles*/,
                                        const VMapsMLErrorCollector::SharedPtr& errors)
{
    // `self_` may be the last owner, and resetting it without this copy would destroy the object
    // in the middle of the method.
    const SharedPtr self = shared_from_this();
    self_.reset();
    if (representation_)
        representation_->releaseStyles();
    // If the resolve delegate is gone, nobody is told, but the document has still let go of itself
    // and of its styles.
    if (const auto resolveDelegate = resolveDelegate_.lock())
        resolveDelegate->onStylesResolvingFinished(context_, self, inResolveCall_, errors);
}

bool VMapsML::operator==(const VMapsML& other) const
{
    return equalParts(collection_, other.collection_);
}

// Null in two cases: the constructor was given no representation, or the representation holds no
// table, as after the styles are released.
VMapsMLStyles::SharedPtr VMapsML::styleTable() const
{
    return representation_ ? representation_->getStyles() : nullptr;
}

} // namespace Orvik
