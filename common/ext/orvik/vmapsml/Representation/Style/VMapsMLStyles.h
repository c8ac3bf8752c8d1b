#pragma once

#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyle.h"

#include <set>

namespace Orvik {

/// The style table of one document: its own definitions, and a placeholder for every other name that it refers to.
/// After the parse the table has the placeholders filled by the style service, and then the parents of what arrived,
/// one generation per pass. Must be owned by a shared pointer; one thread at a time.
class VMapsMLStyles : public VMapsMLStyleResolveServiceDelegate, public vboost::enable_shared_from_this<VMapsMLStyles> {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLStyles>;

    explicit VMapsMLStyles(StylesMap styles = {}) : styles_(std::move(styles)) {}

    /// Reads `element`, a `repr:Style`, and its following siblings of that name.
    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    /// The styles that are known; placeholders are not among them.
    [[nodiscard]] const StylesMap* getStylesMap() const { return &styles_; }

    /// Looks in the table, then in the service's caches, then asks the delegate, and at last makes a placeholder.
    /// Null only with an error.
    VMapsMLStyle::SharedPtr retrieveStyleByRef(std::string_view reference, const VMapsMLDelegate::SharedPtr& delegate,
                                               const VMapsMLErrorCollector::SharedPtr& errors);
    VMapsMLStyle::SharedPtr retrieveStyleByName(const std::string& name, const VMapsMLDelegate::SharedPtr& delegate,
                                                const VMapsMLErrorCollector::SharedPtr& errors);

    /// Main thread only. `party` is held weakly and is told once, possibly before this returns; then the table empties
    /// itself. A placeholder that cannot be filled is a `VMapsMLInternalError`.
    void resolveStyles(const VMapsMLDelegate::SharedPtr& delegate, const VMapsMLErrorCollector::SharedPtr& errors,
                       const vboost::shared_ptr<VMapsMLStyleResolveServiceDelegate>& party);

    void onStylesResolvedAndCached(const SharedPtr& delivered, const VMapsMLErrorCollector::SharedPtr& errors) override;

private:
    [[nodiscard]] VMapsMLStyle::SharedPtr retrieveStyleInt(const std::string& name) const;
    VMapsMLStyle::SharedPtr retrieveStyleFromDelegateAndStore(const std::string& name,
                                                              const VMapsMLDelegate::SharedPtr& delegate,
                                                              const VMapsMLErrorCollector::SharedPtr& errors);
    VMapsMLStyle::SharedPtr placeholderFor(const std::string& name);

    void resolveParentsOf(const SharedPtr& delivered, const VMapsMLErrorCollector::SharedPtr& errors);
    void linkParents(const StylesMap& parents) const;
    void fillPlaceholders(const StylesMap& source, VMapsMLErrorCollector& errors);

    StylesMap styles_;
    StylesMap unresolvedStyles_;

    vboost::weak_ptr<VMapsMLStyleResolveServiceDelegate> resolveServiceDelegate_;
    VMapsMLDelegate::SharedPtr delegate_;

    /// During a parents pass: what the service delivered, the table that resolves the parents of that, and the styles
    /// of their chains that wait for a parent.
    SharedPtr resolvedStyles_;
    SharedPtr parentStyles_;
    std::vector<VMapsMLStyle::SharedPtr> gaps_;

    /// In a table of parents: how far it is from the document, and who inherits from each of its names.
    int generation_ = 0;
    StringMap<std::set<std::string>> descendants_;
};

} // namespace Orvik
