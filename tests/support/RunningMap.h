/*
 * Starts the application against a local map service, opens a map on it and waits for its tiles.
 * The constructor brings up the host, the service and the view in that order. Then settle or load
 * runs the looper, and both compare the tiles that the camera needs with those in the tile cache.
 */
#pragma once

#include "common/src/app/MapController.h"
#include "common/src/app/WayvexApp.h"
#include "common/src/app/WayvexView.h"
#include "common/src/map/GlobalDataStorage.h"
#include "common/src/math/CoordConversion.h"
#include "tests/support/Host.h"
#include "tests/support/Service.h"

#include <algorithm>

namespace Testing {

/// The whole application, with its map open on the stand-in service's town. Needs every module of the engine.
class RunningMap {
public:
    // The map's start, the camera query and the cache keys share this zoom. Were they to differ,
    // the checks would look for tiles that the map does not load.
    static constexpr int ZOOM = 15;

    RunningMap(int width, int height, Host::Checks checks = Host::Checks::OFF) : host_(Host::Start::MANUAL, checks)
    {
        // The claim on the settings file is held across the start, so that the application starts
        // with the service's host, and is closed right after.
        const auto claim = callHost<jobject>("phone/SettingsFile", "pointAt",
                                             "(Ljava/lang/String;)Lphone/SettingsFile$Claim;", service_.startupHost());
        host_.start();
        Jni::call(claim, "close", "()V");
        view_ = Jni::GlobalRef<>(Jni::newObject(Jni::findClass("vorlat/core/EngineView"), "(II)V", width, height));
        Jni::call(view_, "resume", "()V");

        const Vertex2i town = CoordConversion::toXY({52, 20});
        const auto start = Jni::newObject(Jni::findClass("vorlat/vorlatorvik/WorldPoint"), "(II)V", town.x, town.y);
        const auto controller = Jni::newObject(Jni::findClass("vorlat/vorlatorvik/MapController"),
                                               "(Lvorlat/vorlatorvik/WorldPoint;F)V", start, jfloat{ZOOM});
        callHost("vorlat/vorlatmaps/MapActivity", "open",
                 "(Lvorlat/core/EngineView;Lvorlat/vorlatorvik/MapController;)V", view_, controller);
    }

    // Runs before the members are destroyed, so the service and the application are still there
    // when the view closes.
    ~RunningMap() { Jni::call(view_, "close", "()V"); }

    [[nodiscard]] Host& host() { return host_; }

    /// The frames that Java has drawn.
    [[nodiscard]] int frameCount() const { return Jni::call<jint>(view_, "frameCount", "()I"); }

    /// Runs the application until it has come to rest with all its tiles.
    static void settle()
    {
        callHost("phone/Phone", "settle", "()V");
        if (!areInMemory(neededTiles()))
            throw std::runtime_error("the map came to rest with tiles missing");
    }

    /// Runs it, skipping the fades, until the map tiles in and round the view are in memory. Returns their number.
    int load()
    {
        // Taken once, so the wait is for the view as it was at the call.
        const Tiles tiles = neededTiles();
        const auto drawAndCheck = [&] {
            // One frame and one tick at most for each check; in between, runUntil gives the looper
            // a turn, in which loaded tiles can arrive.
            if (Redraw::RedrawManager::hasRedrawRequests()) {
                WayvexApp::getView()->update(Switch::DEFAULT_DURATION_MS);
                host_.advance(Redraw::RedrawManager::TICK_PERIOD);
            }
            return areInMemory(tiles);
        };
        if (!host_.runUntil(drawAndCheck))
            throw std::runtime_error("the tiles do not load");
        return static_cast<int>(tiles.size());
    }

private:
    using Tiles = std::vector<Camera::VisTile>;

    static Tiles neededTiles()
    {
        Tiles tiles;
        WayvexView::map->getCamera()->calcVisibility(tiles, ZOOM);
        return tiles;
    }

    static bool areInMemory(const Tiles& tiles)
    {
        Orvik::TileCache& cache = *WayvexApp::get()->getGlobalDataStorage().getVisCache();
        const auto isInMemory = [&](const auto& tile) { return cache.get({tile.x, tile.y, ZOOM, Orvik::TL_MAP}); };
        // For an empty list all_of would be true, and a map without any tiles would pass as
        // loaded.
        return !tiles.empty() && std::all_of(tiles.begin(), tiles.end(), isInMemory);
    }

    // The VM has to run before the service can create its Java object, so the host comes first.
    // Destruction goes the other way: the view's reference, the service, then the host.
    Host host_;
    Service service_;
    Jni::GlobalRef<> view_;
};

} // namespace Testing
