#include "common/ext/widgets/WidgetConfigParser.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/util/Logger.h"

#include <tinyxml.h>

namespace Widget {
namespace {

using namespace Util::XmlUtils;

template <class Item>
using ItemReader = std::optional<Item> (*)(const TiXmlElement*);

/// Fills a list from a collection that may be missing, but not repeated.
template <class Item>
class ListHandler : public Util::SingleTagCollectionHelper {
public:
    ListHandler(ItemReader<Item> read, std::vector<Item>& items)
        : SingleTagCollectionHelper(true)
        , read_(read)
        , items_(items)
    {}

    bool onItemTag(const TiXmlElement* element) override
    {
        std::optional<Item> item = read_(element);
        if (item)
            items_.push_back(std::move(*item));
        return item.has_value();
    }

private:
    ItemReader<Item> read_;
    std::vector<Item>& items_;
};

template <class Item>
bool readList(const TiXmlElement* parent, const char* collectionTag, const char* itemTag, ItemReader<Item> read,
              std::vector<Item>& items)
{
    ListHandler<Item> handler(read, items);
    return parseTagCollections(collectionTag, itemTag, parent, handler);
}

std::optional<WidgetProperty> readProperty(const TiXmlElement* element)
{
    return WidgetProperty{getStringAttr(element, "name"), getStringAttr(element, "value"),
                          getBoolAttr(element, "save")};
}

VmIcon readLegacyIcon(const TiXmlElement* element)
{
    return {
        .bindX = getIntAttr(element, "bindX", 0),
        .bindY = getIntAttr(element, "bindY", 0),
        .balloonX = getIntAttr(element, "balloonX", 0),
        .balloonY = getIntAttr(element, "balloonY", 0),
        .fromZoom = getIntAttr(element, "fromZoom", 0),
        .toZoom = getIntAttr(element, "toZoom", 0),
        .url = getStringAttr(element, "url"),
    };
}

std::optional<WidgetLegacyStyle> readLegacyStyle(const TiXmlElement* element)
{
    constexpr float NO_SCALE = -1;

    WidgetLegacyStyle style{getStringAttr(element, "name"), {}};
    if (style.name.empty())
        return std::nullopt;
    for (const TiXmlElement* icons : children(element, "icons")) {
        WidgetIconList& list = style.iconLists.emplace_back();
        list.scale = getFloatAttr(icons, "scalefactor", NO_SCALE);
        if (list.scale == NO_SCALE) {
            Logger::log(Logger::LEVEL_ERROR, "<icons> tag does not have scale attr");
            return std::nullopt;
        }
        for (const TiXmlElement* icon : children(icons, "icon"))
            list.icons.push_back(readLegacyIcon(icon));
    }
    return style;
}

std::optional<std::string> readActionName(const TiXmlElement* element)
{
    const char* name = element->GetText();
    return name ? std::optional<std::string>(name) : std::nullopt;
}

std::optional<WidgetConfigEvent> readEvent(const TiXmlElement* element)
{
    WidgetConfigEvent event(getStringAttr(element, "type"), getIntAttr(element, "value", 0));
    if (event.isBroken()) {
        Logger::log(Logger::LEVEL_ERROR, "Could not parse event. Line: %d", element->Row());
        return std::nullopt;
    }
    if (!readList(element, "actions", "action", readActionName, event.actions))
        return std::nullopt;
    return event;
}

std::optional<WidgetConfigAction> readAction(const TiXmlElement* element)
{
    WidgetConfigAction action(getStringAttr(element, "name"), getStringAttr(element, "target"),
                              getIntAttr(element, "fromZoom", 0), getIntAttr(element, "toZoom", 0),
                              static_cast<LayerKind>(getIntAttr(element, "parser", 0)), getStringAttr(element, "url"),
                              getStringAttr(element, "shortUrl"), getStringAttr(element, "id"));
    if (action.isBroken())
        return std::nullopt;

    for (const TiXmlElement* param : children(element, "param")) {
        if (action.params.emplace_back(getStringAttr(param, "name"), getStringAttr(param, "value")).isBroken()) {
            Logger::log(Logger::LEVEL_ERROR, "ConfigActionCollectionHandler::onItemTag()[broken param. Line: %d]",
                        param->Row());
            return std::nullopt;
        }
    }
    return action;
}

std::optional<WidgetButtonIcon> readButtonIcon(const TiXmlElement* element)
{
    WidgetButtonIcon icon{getText(element), getStringAttr(element, "id")};
    return icon.isBroken() ? std::nullopt : std::optional(std::move(icon));
}

std::optional<WidgetButton> readButton(const TiXmlElement* element)
{
    WidgetButton button{getStringAttr(element, "name"), getStringAttr(element, "priority"), {}, {}};
    if (!readList(element, "actions", "action", readActionName, button.actions) ||
        !readList(element, "icons", "icon", readButtonIcon, button.icons))
        return std::nullopt;
    return button;
}

std::nullopt_t refuse(const char* part)
{
    Logger::log(Logger::LEVEL_ERROR, "WidgetDescriptionParser::parseConfig()[Could not parse %s]", part);
    return std::nullopt;
}

} // namespace

std::optional<WidgetConfig> WidgetConfigParser::parseConfig(const TiXmlDocument& document, const WidgetInfo& info)
{
    const TiXmlElement* root = document.RootElement();
    if (nameOf(root) != "config") {
        Logger::log(Logger::LEVEL_ERROR, "WidgetConfigParser::requestConfigTag()[xml does not contain config tag]");
        return refuse("config tag");
    }

    WidgetConfig config;
    config.info = info;
    config.vorlatAuth = getBoolAttr(root, "vorlat-auth");
    config.localStyleUrl = getStringAttr(child(root, "local-styles"), "url");
    config.logoStyle = getStringAttr(child(root, "logo"), "style");
    if (!readList(root, "properties", "property", readProperty, config.properties))
        return refuse("properties");
    if (!readList(root, "styles", "style", readLegacyStyle, config.styles))
        return refuse("styles");
    if (!readList(root, "events", "event", readEvent, config.events))
        return refuse("events");
    if (!readList(root, "actions", "action", readAction, config.actions))
        return refuse("actions");
    if (!readList(root, "buttons", "button", readButton, config.buttons))
        return refuse("buttons");
    return config.check() ? std::optional(std::move(config)) : std::nullopt;
}

} // namespace Widget
