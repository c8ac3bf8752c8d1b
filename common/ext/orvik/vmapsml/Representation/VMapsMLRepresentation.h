#pragma once

#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyles.h"
#include "common/ext/orvik/vmapsml/Representation/VMapsMLView.h"

namespace Orvik {

/// How a document is to be shown: its view and its style table. It is never written back.
class VMapsMLRepresentation {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLRepresentation>;

    /// No view, and an empty style table.
    VMapsMLRepresentation() = default;
    VMapsMLRepresentation(VMapsMLView::SharedPtr view, VMapsMLStyles::SharedPtr styles)
        : view_(std::move(view))
        , styles_(std::move(styles))
    {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    /// Null when the document has none.
    [[nodiscard]] const VMapsMLView::SharedPtr& getView() const { return view_; }
    /// Null once the styles are resolved; the geo objects then hold them.
    [[nodiscard]] const VMapsMLStyles::SharedPtr& getStyles() const { return styles_; }
    void releaseStyles() { styles_.reset(); }

private:
    VMapsMLView::SharedPtr view_;
    VMapsMLStyles::SharedPtr styles_ = vboost::make_shared<VMapsMLStyles>();
};

} // namespace Orvik
