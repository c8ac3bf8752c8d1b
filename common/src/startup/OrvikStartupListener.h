#pragma once

#include "common/src/startup/StartupListener.h"

class Settings;
class TiXmlElement;

namespace Startup {

class OrvikStartupData;

/// Keeps the layer table current, from the cached list at first and then from each reply, and stores the client's
/// identity in the settings. The application owns it and registers it with the StartupController.
class OrvikStartupListener final : public StartupListener {
public:
    /// `requestRedraw` is called when the shown raster layer had to be changed.
    OrvikStartupListener(OrvikStartupData& data, Settings& settings, std::function<void()> requestRedraw);

    void parseStartup(const TiXmlDocument& reply) override;
    void onStartupReady() override;

private:
    void readMapLayersInfo();
    void parseLayers(const TiXmlElement* list);
    void updateRasterModeIfNeeded();

    OrvikStartupData& data_;
    Settings& settings_;
    std::function<void()> requestRedraw_;
};

} // namespace Startup
