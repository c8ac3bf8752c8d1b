#pragma once

#include "common/ext/orvik/routing/guidance/GuidedMap.h"
#include "common/src/map/CameraController.h"
#include "common/src/settings/Settings.h"
#include "common/src/view/ClickableDispatcher.h"
#include "common/src/view/FileSystemMountEventDispatcher.h"
#include "common/src/view/Redraw.h"

#include <memory>
#include <optional>

class GlobalDataStorage;
class MyPosition;
class Renderer;
struct RenderObjects;

namespace Orvik::Routing {
class RouteOverlayController;
}

namespace Overlay {
class NativeOverlayController;
class SurfaceOverlayController;
} // namespace Overlay

namespace Render {
class ResourceManager;
}

namespace Maps {

class JamsController;
class TileLayerController;

/// The interactive map: it owns the camera and every controller that adds to the picture, updates them once a frame,
/// shares the input among them and decides between day and night. Usable between init() and shutdown(), for both of
/// which a shared pointer must own it. The application may shut it down from a callback, so whoever
/// moves the camera or passes input holds a reference across the call. Main thread only.
class MapController final : public ClickableDispatcher,
                            public FileSystemMountEventHandler,
                            public UserStateOwner,
                            public Orvik::Routing::GuidedMap,
                            public vboost::enable_shared_from_this<MapController> {
public:
    /// Both outlive the controller.
    MapController(Settings& settings, GlobalDataStorage& storage);
    ~MapController() override;

    bool init();
    void shutdown();

    /// None of the three is owned. init() needs the first two.
    void setRenderer(Renderer* renderer);
    void setResouceManager(Render::ResourceManager* manager) { resourceManager_ = manager; }
    void setMyPosition(MyPosition* marker) { myPosition_ = marker; }

    [[nodiscard]] const vboost::shared_ptr<Camera>& getCamera() const override { return camera_; }
    [[nodiscard]] CameraController& getCameraController() const override { return *cameraController_; }
    [[nodiscard]] JamsController& getJamsController() const { return *jamsController_; }

    /// Empty after shutdown().
    [[nodiscard]] const vboost::shared_ptr<Orvik::Routing::RouteOverlayController>& getRouteController() const
    {
        return routeController_;
    }

    /// Replaced whenever the tile pipeline is rebuilt: do not keep it.
    [[nodiscard]] TileLayerController& getTileLayerController() const { return *tileLayerController_; }
    [[nodiscard]] bool isFeatureAvailable(MetaData::Feature feature, const Vertex2i& point) const override;

    /// Ends with the frame's render list, which paint() draws once.
    void update(int ms) override;
    void paint() override;
    void setSize(const Point& size) override;
    void onContextLost();
    void onMemoryWarning();

    /// A disabled map takes no new press.
    void setEnabled(bool enabled) { enabled_ = enabled; }

    /// A release that nobody takes closes the overlays' balloon. Every release holds off the automatic zoom.
    bool onPointerReleased(const Point& point) override;

    /// Centres the map in what a panel of `height` pixels at the bottom leaves free.
    void onBottomViewAppead(int height, bool animated);
    void onBottomViewDisappear() { onBottomViewAppead(0, true); }

    /// Whether the map is drawn in night colours.
    [[nodiscard]] bool isNight() const override { return isNight_; }

    /// Whether it should be, by the setting or by the sun at the camera's position.
    [[nodiscard]] bool isNightModeNow() const;

    /// Brings the two into line, but not twice within ten seconds unless the setting changed.
    void checkNightMode(bool animated);

    /// Rebuilds the whole tile pipeline, or only its disk storage.
    void recreate(bool full);
    void onFileSystemMountEvent() override { recreate(false); }
    void onFileSystemUmountEvent() override { recreate(false); }

    /// It saves nothing; loading is its cue to apply the night mode at the restored position.
    void resetState() override {}
    bool readState(IO::InputStream& stream) override;
    void writeState(IO::OutputStream& /*stream*/) const override {}

private:
    std::vector<Client> getClickableClientsList() override;

    template <class Change>
    void forEachSettingListener(Change change);
    void onNightModeChanged(const NightMode& mode);
    void onJamsChanged(const bool& shown) { jamsSwitch_.switchTo(Switch::stateOf(shown), false); }
    void onHDSettingChanged(const bool& /*hd*/) { recreate(true); }
    void onLangSettingChanged(const std::string& /*language*/) { recreate(true); }
    void onThinRouteSettingChanged(const bool& /*thin*/) { refreshSurfaceOverlays(); }

    [[nodiscard]] bool isShutDown() const { return tileLayerController_ == nullptr; }
    void createTileLayerController();
    void refreshSurfaceOverlays();
    void prepareRenderObjects();

    Settings& settings_;
    GlobalDataStorage& storage_;
    Renderer* renderer_ = nullptr;
    Render::ResourceManager* resourceManager_ = nullptr;
    MyPosition* myPosition_ = nullptr;

    vboost::shared_ptr<Camera> camera_;
    vboost::shared_ptr<CameraController> cameraController_;
    std::unique_ptr<TileLayerController> tileLayerController_;
    vboost::shared_ptr<Overlay::SurfaceOverlayController> surfaceOverlayController_;
    std::unique_ptr<JamsController> jamsController_;
    vboost::shared_ptr<Orvik::Routing::RouteOverlayController> routeController_;
    vboost::shared_ptr<Overlay::NativeOverlayController> nativeOverlayController_;
    std::unique_ptr<RenderObjects> renderObjects_;

    /// Nothing fades, but while it turns the frames come that show or hide the jams.
    Switch jamsSwitch_;
    Switch nightSwitch_;
    bool isNight_ = false;
    Pal::Nanoseconds nightChangeTime_{};
    std::optional<Redraw::RedrawDelayed> nightRedraw_;

    bool enabled_ = true;
    int bottomViewHeight_ = 0;
};

} // namespace Maps
