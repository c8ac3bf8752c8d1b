#pragma once

#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyles.h"
#include "common/ext/orvik/vmapsml/Widget/WidgetStyle.h"

namespace Widget {

/// A run of text or an icon in a line of a balloon.
class BalloonItem {
public:
    using List = std::vector<BalloonItem>;

    explicit BalloonItem(std::string text) : text_(std::move(text)) {}
    explicit BalloonItem(WidgetStyle::SharedPtr style) : style_(std::move(style)) {}

    /// Null for text.
    [[nodiscard]] const WidgetStyle::SharedPtr& getStyle() const { return style_; }
    [[nodiscard]] const std::string& getText() const { return text_; }

    void writeToStream(IO::OutputStream& out) const;

private:
    WidgetStyle::SharedPtr style_;
    std::string text_;
};

/// What is shown when a widget's object is tapped. Immutable.
class WidgetBalloon {
public:
    using SharedPtr = vboost::shared_ptr<WidgetBalloon>;

    WidgetBalloon(BalloonItem::List title, BalloonItem::List subtitle)
        : title_(std::move(title))
        , subtitle_(std::move(subtitle))
    {}

    /// Null without an element; and null, with a `VMapsMLStyleResolvingError`, when an icon's style reference is bad.
    static SharedPtr createWithTag(const TiXmlElement* element, const Orvik::VMapsMLDelegate::SharedPtr& delegate,
                                   const Orvik::VMapsMLStyles::SharedPtr& styles,
                                   const Orvik::VMapsMLErrorCollector::SharedPtr& errors);
    /// Appends the texts and icons of a title or subtitle, which may be null. False at the first bad icon.
    static bool parse(const TiXmlElement* line, const Orvik::VMapsMLDelegate::SharedPtr& delegate,
                      const Orvik::VMapsMLStyles::SharedPtr& styles,
                      const Orvik::VMapsMLErrorCollector::SharedPtr& errors, BalloonItem::List& items);

    [[nodiscard]] const BalloonItem::List& getTitle() const { return title_; }
    [[nodiscard]] const BalloonItem::List& getSubtitle() const { return subtitle_; }

    void writeToStream(IO::OutputStream& out) const;

private:
    BalloonItem::List title_;
    BalloonItem::List subtitle_;
};

} // namespace Widget
