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
    for (const char* name : {"id", "request", "name", "ver", "service", "size_in_pixels", "allows_night_mode"}) {
        if (!Xml::findAttr(&element, name))
            Logger::log(Logger::LEVEL_WARNING, "TileLayerFeatures::readFromXml: An attribute \"%s\" is not found.",
                        name);
    }
    return {Xml::getIntAttr(&element, "id", UNSET),
            Xml::getStringAttr(&element, "request"),
            Xml::getStringAttr(&element, "name"),
            Xml::getIntAttr(&element, "ver", UNSET),
            boolFromAttribute(Xml::findAttr(&element, "service"), true),
            Xml::getIntAttr(&element, "size_in_pixels", UNSET),
            boolFromAttribute(Xml::findAttr(&element, "allows_night_mode"), false),
            boolFromAttribute(Xml::findAttr(&element, "custom"), false)};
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
