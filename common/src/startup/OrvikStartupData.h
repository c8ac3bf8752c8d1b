#pragma once

#include "common/src/startup/TileLayerFeatures.h"
#include "common/src/util/Singleton.h"

#include <array>
#include <mutex>

class Settings;

namespace Startup {

/// What the tile pipeline needs to know of a layer.
struct LayerData {
    int version = Orvik::TileLayerFeatures::UNSET;
    std::string requestName;
};

/// The table of map layers, by id. OrvikStartupListener fills it on the main thread; any thread may read.
class OrvikStartupData final : public Util::Singleton<OrvikStartupData> {
public:
    static constexpr int LAYER_SLOTS = 15;
    static const char* const TESTING_HOST;
    static const char* const DEFAULT_HOST_VOICE;

    /// Gives StartupData the hosts and the uuid that the first request needs. Outside production that request goes
    /// to the testing host.
    static void presetStartupData(const Settings& settings, bool isProduction);

    /// Both give an unset record for an id that has no layer.
    [[nodiscard]] LayerData getLayerData(int id) const;
    [[nodiscard]] Orvik::TileLayerFeatures getLayerFeatures(int id) const;

    /// Whether the engine has a use for a layer of that id.
    [[nodiscard]] static bool isAcceptedLayer(int id);

    /// Ignores a layer whose id the engine has no use for.
    void setLayer(const Orvik::TileLayerFeatures& layer);

    /// Forgets the versions and request names; the descriptions stay.
    void resetLayerData();

private:
    mutable std::mutex mutex_;
    std::array<LayerData, LAYER_SLOTS> layerData_;
    std::array<Orvik::TileLayerFeatures, LAYER_SLOTS> layerFeatures_;
};

} // namespace Startup
