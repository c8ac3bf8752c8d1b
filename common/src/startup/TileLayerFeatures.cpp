#include "common/src/startup/TileLayerFeatures.h"

#include "common/src/io/OutputStream.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/util/Logger.h"

namespace Orvik {

namespace {

namespace Xml = Util::XmlUtils;

bool boolFromAttribute(std::optional<std::string_view> value, bool fallback)
{
    if (!value)
        return fallback;
    if (value == "yes" || value == "1")
        return true;
    if (value == "no" || value == "0")
        return false;
    Logger::log(Logger::LEVEL_WARNING,
                "boolFromAttribute: An attribute that should be boolean has a strange value: %s.",
                std::string(*value).c_str());
    return fallback;
}

} // namespace

TileLayerFeatures::TileLayerFeatures(int id, std::string requestName, std::string name, int version, bool isService,
                                     int sizeInPixels, bool isNightModeAllowed, bool isCustom)
    : id_(id)
    , requestName_(std::move(requestName))
    , name_(std::move(name))
    , version_(version)
    , isService_(isService)
    , sizeInPixels_(sizeInPixels)
    , isNightModeAllowed_(isNightModeAllowed)
    , isCustom_(isCustom)
{}

TileLayerFeatures TileLayerFeatures::readFromXml(const TiXmlElement& element)
{
    // Read one after the other, so that each attribute's warnings come in its turn.
    const auto present = [&](const char* name) {
        const bool found = Xml::findAttr(&element, name).has_value();
        if (!found)
            Logger::log(Logger::LEVEL_WARNING, "TileLayerFeatures::readFromXml: An attribute \"%s\" is not found.",
                        name);
        return found;
    };
    const auto integer = [&](const char* name) {
        return present(name) ? Xml::getIntAttr(&element, name, UNSET) : UNSET;
    };
    const auto text = [&](const char* name) {
        return present(name) ? Xml::getStringAttr(&element, name) : std::string();
    };
    const auto boolean = [&](const char* name, bool fallback) {
        present(name);
        return boolFromAttribute(Xml::findAttr(&element, name), fallback);
    };

    const int id = integer("id");
    std::string requestName = text("request");
    std::string name = text("name");
    const int version = integer("ver");
    const bool isService = boolean("service", true);
    const int sizeInPixels = integer("size_in_pixels");
    const bool isNightModeAllowed = boolean("allows_night_mode", false);
    const bool isCustom = boolFromAttribute(Xml::findAttr(&element, "custom"), false);
    return {id,        std::move(requestName), std::move(name),    version,
            isService, sizeInPixels,           isNightModeAllowed, isCustom};
}

IO::OutputStream& operator<<(IO::OutputStream& out, const TileLayerFeatures& layer)
{
    out.writeInt(layer.getId());
    out.writeString(layer.getRequestName());
    out.writeString(layer.getName());
    out.writeInt(layer.getVersion());
    out.writeBool(layer.getIsService());
    out.writeInt(layer.getSizeInPixels());
    out.writeBool(layer.getIsNightModeAllowed());
    out.writeBool(layer.getIsCustom());
    return out;
}

} // namespace Orvik
