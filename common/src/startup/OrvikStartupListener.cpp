#include "common/src/startup/OrvikStartupListener.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/network/StartupData.h"
#include "common/src/settings/Settings.h"
#include "common/src/startup/MapLayerCache.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/util/Logger.h"

#include <tinyxml.h>

namespace Startup {

namespace {

namespace Xml = Util::XmlUtils;

RasterMode rasterModeOf(int layerId)
{
    return layerId >= 1 && layerId <= 3 ? static_cast<RasterMode>(layerId - 1) : RasterMode::OTHER;
}

} // namespace

OrvikStartupListener::OrvikStartupListener(OrvikStartupData& data, Settings& settings,
                                           std::function<void()> requestRedraw)
    : data_(data)
    , settings_(settings)
    , requestRedraw_(std::move(requestRedraw))
{
    readMapLayersInfo();
}

void OrvikStartupListener::parseStartup(const TiXmlDocument& reply)
{
    const TiXmlElement* startup = Xml::child(&reply, "startup");
    data_.resetLayerData();
    // Such a reply offers no layers, so it is no reason to change the one shown.
    if (!startup)
        return;
    if (const TiXmlElement* layers = Xml::child(startup, "map_layers")) {
        parseLayers(layers);
        updateMapLayersInfo(settings_.hd.get(), *layers);
    }
    parseLayers(Xml::child(startup, "vector_map_layers"));
    updateRasterModeIfNeeded();
}

void OrvikStartupListener::onStartupReady()
{
    const StartupData& startup = *StartupData::getInstance();
    Logger::log(Logger::LEVEL_INFO, "Startup callback, UUID: %s", startup.getUuid().c_str());
    settings_.uuid.set(startup.getUuid());
    settings_.language.set(startup.getLang());
    settings_.save();
}

void OrvikStartupListener::readMapLayersInfo()
{
    TiXmlDocument list;
    if (readMapLayerInfo(settings_.hd.get(), list))
        parseLayers(Xml::child(&list, "map_layers"));
}

void OrvikStartupListener::parseLayers(const TiXmlElement* list)
{
    for (const TiXmlElement* layer : Xml::children(list, "l"))
        data_.setLayer(Orvik::TileLayerFeatures::readFromXml(*layer));
}

void OrvikStartupListener::updateRasterModeIfNeeded()
{
    RasterMode firstOffered = RasterMode::OTHER;
    for (int slot = 0; slot < OrvikStartupData::LAYER_SLOTS; ++slot) {
        const RasterMode mode = rasterModeOf(data_.getLayerFeatures(slot).getId());
        if (mode == settings_.rasterMode.get())
            return;
        firstOffered = std::min(firstOffered, mode);
    }
    if (firstOffered == RasterMode::OTHER)
        return;
    settings_.rasterMode.set(firstOffered);
    settings_.save();
    requestRedraw_();
}

} // namespace Startup
