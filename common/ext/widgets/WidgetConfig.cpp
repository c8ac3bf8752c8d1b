#include "common/ext/widgets/WidgetConfig.h"

#include "common/src/io/Collections.h"
#include "common/src/util/EnumWords.h"
#include "common/src/util/Logger.h"

namespace Widget {
namespace {

constexpr std::string_view EVENT_TYPE_WORDS[] = {"map", "timer", "onStart"};
constexpr std::string_view TARGET_WORDS[] = {"map", "web", "intent"};
constexpr std::string_view PLACEHOLDER_WORDS[] = {"vorlat.oauth", "vorlat.uuid", "vorlat.login", "vorlat.lang"};

} // namespace

void WidgetProperty::writeToStream(IO::OutputStream& out) const
{
    out.writeString(name);
    out.writeString(value);
    out.writeBool(save);
}

void VmIcon::writeToStream(IO::OutputStream& out) const
{
    for (const int32_t number : {bindX, bindY, balloonX, balloonY, fromZoom, toZoom})
        out.writeInt(number);
    out.writeString(url);
}

void WidgetIconList::writeToStream(IO::OutputStream& out) const
{
    IO::writeRecords(out, icons);
    out.writeFloat(scale);
}

void WidgetLegacyStyle::writeToStream(IO::OutputStream& out) const
{
    out.writeString(name);
    IO::writeRecords(out, iconLists);
}

WidgetConfigEvent::WidgetConfigEvent(const std::string& typeWord, int32_t value)
    : type(Util::enumForWord<Type>(EVENT_TYPE_WORDS, typeWord).value_or(TYPE_BROKEN))
    , value(value)
{}

void WidgetConfigEvent::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(value);
    out.writeInt(type);
    IO::writeStrings(out, actions);
}

WidgetConfigActionParam::WidgetConfigActionParam(std::string name, std::string value)
    : name(std::move(name))
    , value(std::move(value))
    , valueKind(this->name.empty()
                    ? PARAM_LITERAL
                    : Util::enumForWord<ValueKind>(PLACEHOLDER_WORDS, this->value).value_or(PARAM_LITERAL))
{}

WidgetConfigActionParam::WidgetConfigActionParam(IO::InputStream& in)
    : name(in.readString())
    , value(in.readString())
    , valueKind(static_cast<ValueKind>(in.readInt()))
{}

void WidgetConfigActionParam::writeToStream(IO::OutputStream& out) const
{
    out.writeString(name);
    out.writeString(value);
    out.writeInt(valueKind);
}

WidgetConfigAction::WidgetConfigAction(std::string name, const std::string& targetWord, int32_t fromZoom,
                                       int32_t toZoom, LayerKind parser, const std::string& url, std::string shortUrl,
                                       std::string androidActionName)
    : name(std::move(name))
    , fromZoom(fromZoom)
    , toZoom(toZoom)
    , parser(parser)
    , url(url)
    , shortUrl(std::move(shortUrl))
    , androidActionName(std::move(androidActionName))
{
    initTarget(targetWord);
}

WidgetConfigAction::WidgetConfigAction(IO::InputStream& in)
{
    constexpr size_t MIN_PARAM_BYTES = 12;

    name = in.readString();
    fromZoom = in.readInt();
    toZoom = in.readInt();
    parser = static_cast<LayerKind>(in.readInt());
    url.readFromStream(in);
    shortUrl = in.readString();
    androidActionName = in.readString();
    target = static_cast<Target>(in.readInt());
    params = IO::readCollection(in, MIN_PARAM_BYTES, [&] { return WidgetConfigActionParam(in); });
}

void WidgetConfigAction::initTarget(const std::string& targetWord)
{
    target = Util::enumForWord<Target>(TARGET_WORDS, targetWord).value_or(TARGET_BROKEN);
    broken_ = true;
    if (target == TARGET_BROKEN)
        return;
    if (target == TARGET_INTENT && androidActionName.empty())
        Logger::log(Logger::LEVEL_ERROR, "Action with intent target does not have android action name");
    else if (target != TARGET_INTENT && !androidActionName.empty())
        Logger::log(Logger::LEVEL_ERROR, "Action with not intent target has android action name");
    else
        broken_ = false;
}

void WidgetConfigAction::writeToStream(IO::OutputStream& out) const
{
    out.writeString(name);
    out.writeInt(fromZoom);
    out.writeInt(toZoom);
    out.writeInt(static_cast<int32_t>(parser));
    url.writeToStream(out);
    out.writeString(shortUrl);
    out.writeString(androidActionName);
    out.writeInt(target);
    IO::writeRecords(out, params);
}

void WidgetButtonIcon::writeToStream(IO::OutputStream& out) const
{
    out.writeString(icon);
    out.writeString(id);
}

void WidgetButton::writeToStream(IO::OutputStream& out) const
{
    out.writeString(name);
    out.writeString(priority);
    IO::writeStrings(out, actions);
    IO::writeRecords(out, icons);
}

void WidgetConfig::writeToStream(IO::OutputStream& out) const
{
    info.writeToStream(out);
    out.writeString(logoStyle);
    out.writeBool(vorlatAuth);
    IO::writeRecords(out, properties);
    IO::writeRecords(out, styles);
    IO::writeRecords(out, events);
    IO::writeRecords(out, actions);
    IO::writeRecords(out, buttons);
    out.writeString(localStyleUrl);
}

} // namespace Widget
