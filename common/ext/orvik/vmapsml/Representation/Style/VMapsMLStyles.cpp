#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyles.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleResolveService.h"

namespace Orvik {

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
        if (!style || style->getName() != id)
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
    // A cache file holds only the name of the parent; the link is made by a resolution.
    if (style && style->lacksParent())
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
        linkParents(delivered->styles_, errors->hasError());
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
    unresolvedStyles_.clear();
    styles_.clear();
    delegate_.reset();
}

bool VMapsMLStyles::wantsParent(const VMapsMLStyle& style) const
{
    const std::string& parent = style.getParentStyleRef();
    const auto heirs = descendants_.find(style.getName());
    const bool closesCycle =
        parent == style.getName() || (heirs != descendants_.end() && heirs->second.contains(parent));
    return style.lacksParent() && !closesCycle && generation_ < VMapsMLStyle::MAX_GENERATIONS;
}

void VMapsMLStyles::resolveParentsOf(const SharedPtr& delivered, const VMapsMLErrorCollector::SharedPtr& errors)
{
    resolvedStyles_ = delivered;
    parentStyles_ = vboost::make_shared<VMapsMLStyles>();
    parentStyles_->generation_ = generation_ + 1;
    for (const auto& [name, style] : delivered->styles_) {
        if (!wantsParent(*style))
            continue;
        parentStyles_->placeholderFor(style->getParentStyleRef());
        std::set<std::string>& heirs = parentStyles_->descendants_[style->getParentStyleRef()];
        heirs.insert(name);
        heirs.merge(valueOrEmpty(descendants_, name));
    }
    parentStyles_->resolveStyles(VMapsMLDelegate::SharedPtr(delegate_), errors, shared_from_this());
}

void VMapsMLStyles::linkParents(const StylesMap& parents, bool failed) const
{
    for (const auto& [name, style] : resolvedStyles_->styles_) {
        const VMapsMLStyle::SharedPtr parent = valueOrEmpty(parents, style->getParentStyleRef());
        // A link is for good, since the style is cached: one to a parent whose own ancestors did not arrive would
        // keep them from ever being asked for again.
        if (parent && wantsParent(*style) && !(failed && parent->lacksParent()))
            style->setParentStyle(parent);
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
