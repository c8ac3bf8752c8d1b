#include "android/search/AndroidLayerRequestStringProvider.h"

#include "common/src/app/WayvexApp.h"
#include "common/src/settings/Settings.h"

const AndroidLayerRequestStringProvider* AndroidLayerRequestStringProvider::get()
{
    static const AndroidLayerRequestStringProvider provider;
    return &provider;
}

std::string AndroidLayerRequestStringProvider::getLayerRequestString() const
{
    switch (WayvexApp::getRasterMode()) {
    case RasterMode::MAP:
        return "map";
    case RasterMode::SATELLITE:
        return "sat,skl";
    case RasterMode::HYBRID:
        return "pmap";
    case RasterMode::OTHER:
        break;
    }
    return {};
}
