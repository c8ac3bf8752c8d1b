#include "common/ext/orvik/vmapsml/Widget/WidgetBalloon.h"

#include "common/src/io/Collections.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/util/Logger.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

namespace Widget {
namespace {

enum class ItemKind : int32_t { TEXT, ICON };

} // namespace

void BalloonItem::writeToStream(IO::OutputStream& out) const
{
    WidgetStyle::writeHandle(out, style_);
    out.writeString(text_);
    out.writeInt(static_cast<int32_t>(style_ ? ItemKind::ICON : ItemKind::TEXT));
}

WidgetBalloon::SharedPtr WidgetBalloon::createWithTag(const TiXmlElement* element,
                                                      const Orvik::VMapsMLDelegate::SharedPtr& delegate,
                                                      const Orvik::VMapsMLStyles::SharedPtr& styles,
                                                      const Orvik::VMapsMLErrorCollector::SharedPtr& errors)
{
    BalloonItem::List title;
    BalloonItem::List subtitle;
    if (!element || !parse(element->FirstChildElement("title"), delegate, styles, errors, title) ||
        !parse(element->FirstChildElement("subtitle"), delegate, styles, errors, subtitle))
        return nullptr;
    return vboost::make_shared<WidgetBalloon>(std::move(title), std::move(subtitle));
}

bool WidgetBalloon::parse(const TiXmlElement* line, const Orvik::VMapsMLDelegate::SharedPtr& delegate,
                          const Orvik::VMapsMLStyles::SharedPtr& styles,
                          const Orvik::VMapsMLErrorCollector::SharedPtr& errors, BalloonItem::List& items)
{
    for (const TiXmlNode* node = line ? line->FirstChild() : nullptr; node; node = node->NextSibling()) {
        if (node->ToText()) {
            items.emplace_back(node->ValueStr());
        } else if (node->ToElement() && Text::equalsIgnoringCase(node->ValueStr(), "icon")) {
            const std::string reference = Util::XmlUtils::getStringAttr(node->ToElement(), "style");
            const Orvik::VMapsMLStyle::SharedPtr style = styles->retrieveStyleByRef(reference, delegate, errors);
            if (!style || errors->hasError()) {
                Logger::log(Logger::LEVEL_ERROR, "WidgetBalloon::parse()[Could not find style: %s]", reference.c_str());
                errors->raise<Orvik::VMapsMLStyleResolvingError>();
                return false;
            }
            items.emplace_back(vboost::make_shared<WidgetStyle>(style));
        }
    }
    return true;
}

void WidgetBalloon::writeToStream(IO::OutputStream& out) const
{
    IO::writeRecords(out, title_);
    IO::writeRecords(out, subtitle_);
}

} // namespace Widget
