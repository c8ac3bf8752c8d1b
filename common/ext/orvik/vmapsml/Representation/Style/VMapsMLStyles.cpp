#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyles.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleResolveService.h"

namespace Orvik {
namespace {

/// Whether the chain from `style` up holds a style that `matches`. Links are held by shared pointers, so none is ever
/// made that would close a circle.
template <class Match>
bool chainHolds(VMapsMLStyle::SharedPtr style, const Match& matches)
{
    std::set<const VMapsMLStyle*> seen;
    for (; style && seen.insert(style.get()).second; style = style->getParentStyle()) {
        if (matches(*style))
            return true;
    }
    return false;
}

/// Where the chain from `style` up ends short: the first style that names a parent that is not linked, if that parent
/// is still within `generations` and would close no circle with the styles below it. Null when the chain is whole.
/// `below` holds the names below `style` and gains those of the chain up to the gap.
VMapsMLStyle::SharedPtr firstGap(VMapsMLStyle::SharedPtr style, std::set<std::string>& below, int generations)
{
    for (; style && generations > 0; style = style->getParentStyle(), --generations) {
        below.insert(style->getName());
        if (!style->lacksParent())
            continue;
        const std::string& parentName = style->getParentStyleRef();
        const auto isBelow = [&below](const VMapsMLStyle& ancestor) { return below.contains(ancestor.getName()); };
        if (below.contains(parentName))
            return nullptr;
        // A parent that has arrived before may already lead back here.
        const VMapsMLStyle::SharedPtr known = VMapsMLStyleResolveService::getCachedStyle(parentName, nullptr, true);
        return known && chainHolds(known, isBelow) ? nullptr : style;
    }
    return nullptr;
}

} // namespace

VMapsMLStyles::SharedPtr VMapsMLStyles::createWithTag(const TiXmlElement* element,
                                                      const VMapsMLDelegate::SharedPtr& delegate,
                                                      const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader table(element, delegate, errors);
    StylesMap styles;
    for (const TiXmlElement* definition : Util::XmlUtils::ElementRange(element, REPR_STYLE)) {
        const TagReader tag = table.reading(definition);
        const char* id = tag.attribute(GML_ID);
        if (!id || *id == '\0')
            return tag.fail<VMapsMLAttributeMissedError>();
        if (styles.count(id) != 0)
            return tag.fail<VMapsMLInvalidFormatError>();
        const auto style = tag.as<VMapsMLStyle>();
        if (table.failed())
            return nullptr;
        if (style->getName() != id)
            return tag.fail<VMapsMLInternalError>();
        styles.emplace(id, style);
    }
    return table.make<VMapsMLStyles>(std::move(styles));
}

VMapsMLStyle::SharedPtr VMapsMLStyles::retrieveStyleByRef(std::string_view reference,
                                                          const VMapsMLDelegate::SharedPtr& delegate,
                                                          const VMapsMLErrorCollector::SharedPtr& errors)
{
    if (const std::optional<std::string> name = VMapsMLStyle::nameInReference(reference))
        return retrieveStyleByName(*name, delegate, errors);
    errors->raise<VMapsMLInvalidFormatError>();
    return nullptr;
}

VMapsMLStyle::SharedPtr VMapsMLStyles::retrieveStyleByName(const std::string& name,
                                                           const VMapsMLDelegate::SharedPtr& delegate,
                                                           const VMapsMLErrorCollector::SharedPtr& errors)
{
    if (VMapsMLStyle::SharedPtr style = retrieveStyleInt(name))
        return style;
    return retrieveStyleFromDelegateAndStore(name, delegate, errors);
}

VMapsMLStyle::SharedPtr VMapsMLStyles::retrieveStyleInt(const std::string& name) const
{
    if (VMapsMLStyle::SharedPtr style = valueOrEmpty(styles_, name))
        return style;
    return valueOrEmpty(unresolvedStyles_, name);
}

VMapsMLStyle::SharedPtr VMapsMLStyles::retrieveStyleFromDelegateAndStore(const std::string& name,
                                                                         const VMapsMLDelegate::SharedPtr& delegate,
                                                                         const VMapsMLErrorCollector::SharedPtr& errors)
{
    VMapsMLStyle::SharedPtr style = VMapsMLStyleResolveService::getCachedStyle(name, delegate, false);
    // A cache file holds only the name of the parent, and an ancestor may have failed to arrive; a resolution links
    // what is missing.
    std::set<std::string> chain;
    if (style && firstGap(style, chain, VMapsMLStyle::MAX_GENERATIONS))
        return placeholderFor(name);
    if (!style && delegate)
        style = delegate->getNotOverwritableStyle(name);
    if (!style)
        return placeholderFor(name);

    if (style->getName() != name) {
        errors->raise<VMapsMLInternalError>();
        return nullptr;
    }
    styles_.emplace(name, style);
    return style;
}

VMapsMLStyle::SharedPtr VMapsMLStyles::placeholderFor(const std::string& name)
{
    return unresolvedStyles_.emplace(name, vboost::make_shared<VMapsMLStyle>(name)).first->second;
}

void VMapsMLStyles::resolveStyles(const VMapsMLDelegate::SharedPtr& delegate,
                                  const VMapsMLErrorCollector::SharedPtr& errors,
                                  const vboost::shared_ptr<VMapsMLStyleResolveServiceDelegate>& party)
{
    const SharedPtr self = shared_from_this();
    resolveServiceDelegate_ = party;
    delegate_ = delegate;
    parentStyles_.reset();

    std::vector<std::string> names;
    for (const auto& [name, placeholder] : unresolvedStyles_)
        names.push_back(name);

    if (VMapsMLStyleResolveService* service = VMapsMLStyleResolveService::get())
        service->scheduleResolveAndCacheStyles(names, self, delegate, errors);
    else
        onStylesResolvedAndCached(vboost::make_shared<VMapsMLStyles>(), errors);
}

void VMapsMLStyles::onStylesResolvedAndCached(const SharedPtr& delivered,
                                              const VMapsMLErrorCollector::SharedPtr& errors)
{
    // The party lets go of this table when it is told.
    const SharedPtr self = shared_from_this();
    if (parentStyles_) {
        linkParents(delivered->styles_);
        fillPlaceholders(resolvedStyles_->styles_, *errors);
    } else if (delivered->styles_.empty()) {
        fillPlaceholders({}, *errors);
    } else {
        resolveParentsOf(delivered, errors);
        return;
    }

    if (const auto party = resolveServiceDelegate_.lock())
        party->onStylesResolvedAndCached(self, errors);

    resolvedStyles_.reset();
    parentStyles_.reset();
    gaps_.clear();
    unresolvedStyles_.clear();
    styles_.clear();
    delegate_.reset();
}

void VMapsMLStyles::resolveParentsOf(const SharedPtr& delivered, const VMapsMLErrorCollector::SharedPtr& errors)
{
    resolvedStyles_ = delivered;
    parentStyles_ = vboost::make_shared<VMapsMLStyles>();
    parentStyles_->generation_ = generation_ + 1;
    for (const auto& [name, style] : delivered->styles_) {
        std::set<std::string> heirs = valueOrEmpty(descendants_, name);
        const VMapsMLStyle::SharedPtr gap = firstGap(style, heirs, VMapsMLStyle::MAX_GENERATIONS - generation_);
        if (!gap)
            continue;
        gaps_.push_back(gap);
        parentStyles_->placeholderFor(gap->getParentStyleRef());
        parentStyles_->descendants_[gap->getParentStyleRef()].merge(heirs);
    }
    parentStyles_->resolveStyles(VMapsMLDelegate::SharedPtr(delegate_), errors, shared_from_this());
}

void VMapsMLStyles::linkParents(const StylesMap& parents) const
{
    // A parent whose own ancestors did not arrive is linked all the same: the gap above it is found and asked for
    // again when the style is next needed.
    for (const VMapsMLStyle::SharedPtr& gap : gaps_) {
        const VMapsMLStyle::SharedPtr parent = valueOrEmpty(parents, gap->getParentStyleRef());
        const auto isGap = [&gap](const VMapsMLStyle& ancestor) { return &ancestor == gap.get(); };
        if (parent && gap->lacksParent() && !chainHolds(parent, isGap))
            gap->setParentStyle(parent);
    }
}

void VMapsMLStyles::fillPlaceholders(const StylesMap& source, VMapsMLErrorCollector& errors)
{
    for (const auto& [name, placeholder] : unresolvedStyles_) {
        VMapsMLStyle::SharedPtr found = valueOrEmpty(source, name);
        if (!found && delegate_)
            found = delegate_->getOverwritableStyle(name);
        if (!found) {
            errors.raise<VMapsMLInternalError>();
            return;
        }
        placeholder->applyStyle(found);
        styles_.emplace(name, placeholder);
    }
}

} // namespace Orvik
