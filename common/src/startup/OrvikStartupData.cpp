#include "common/src/startup/OrvikStartupData.h"

#include "common/src/network/StartupData.h"
#include "common/src/settings/Settings.h"

#include <algorithm>

namespace Startup {

namespace {

constexpr std::array ACCEPTED_LAYER_IDS = {1, 2, 3, 4, 8, 13, 14};

bool isSlot(int id)
{
    return id >= 0 && id < OrvikStartupData::LAYER_SLOTS;
}

} // namespace

const char* const OrvikStartupData::TESTING_HOST = VORLAT_TESTING_HOST;
const char* const OrvikStartupData::DEFAULT_HOST_VOICE = VORLAT_TESTING_HOST "/asrgw";

void OrvikStartupData::presetStartupData(const Settings& settings, bool isProduction)
{
    StartupData& data = *StartupData::getInstance();
    const std::string startupHost = isProduction ? settings.startupHost.get() : TESTING_HOST;
    data.setHost(StartupData::HOST_STARTUP, startupHost);
    data.setHost(StartupData::HOST_FEEDBACK, TESTING_HOST);
    data.setHost(StartupData::HOST_VOICE, DEFAULT_HOST_VOICE);
    data.setHost(StartupData::HOST_DEFAULT, startupHost);
    data.setUuid(settings.uuid.get());
}

LayerData OrvikStartupData::getLayerData(int id) const
{
    const std::lock_guard lock(mutex_);
    return isSlot(id) ? layerData_[id] : LayerData();
}

Orvik::TileLayerFeatures OrvikStartupData::getLayerFeatures(int id) const
{
    const std::lock_guard lock(mutex_);
    return isSlot(id) ? layerFeatures_[id] : Orvik::TileLayerFeatures();
}

bool OrvikStartupData::isAcceptedLayer(int id)
{
    return std::binary_search(ACCEPTED_LAYER_IDS.begin(), ACCEPTED_LAYER_IDS.end(), id);
}

void OrvikStartupData::setLayer(const Orvik::TileLayerFeatures& layer)
{
    if (!isAcceptedLayer(layer.getId()))
        return;
    const std::lock_guard lock(mutex_);
    layerFeatures_[layer.getId()] = layer;
    layerData_[layer.getId()] = {layer.getVersion(), layer.getRequestName()};
}

void OrvikStartupData::resetLayerData()
{
    const std::lock_guard lock(mutex_);
    layerData_.fill({});
}

} // namespace Startup
