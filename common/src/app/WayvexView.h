#pragma once

#include "common/src/view/BaseView.h"

#include <memory>

class GlobalDataStorage;
class MyPosition;
class Renderer;
class Settings;
class UserState;

namespace Maps {
class MapController;
}

/// The map's screen. It builds the renderer, the tile pipeline, the map controller and the position marker, passes the
/// input and the frames on to them, and saves the settings and the user's view when it is paused or closed.
class WayvexView final : public BaseView {
public:
    /// Those of the live map view; null while there is none.
    static inline vboost::shared_ptr<Maps::MapController> map;
    static inline Renderer* renderer = nullptr;

    /// Whether the start-up request goes to the production host. Needs the application.
    [[nodiscard]] static bool isProduction();

    /// Both outlive the view.
    WayvexView(Settings& settings, GlobalDataStorage& storage);
    ~WayvexView() override;

    bool init() override;
    void shutdown() override;
    void update(int ms) override;
    void render() override;

    bool onViewPaused() override;
    bool onViewResumed() override;
    void onContextLost() override;
    void onMemoryWarning() override;
    void onSizeChanged() override;
    void onPointerPressed(int x, int y) override;
    void onPointerReleased(int x, int y) override;
    void onPointerMoved(int x, int y) override;
    void onKey(int key, int x, int y) override;
    void onGestureEvent(const KDEventGestureVRL& gesture) override;

    /// The other host knows nothing of this client: forgets its uuid and asks Java to stop the job.
    void onProductionChanged();

    /// Null outside init() and shutdown().
    [[nodiscard]] MyPosition* getMyPosition() const { return myPosition_.get(); }

private:
    void initMyPosition();
    void loadUserState();
    void saveState() const;

    Settings& settings_;
    GlobalDataStorage& storage_;

    /// These two are kept past shutdown(), which may come from inside a call to them.
    std::unique_ptr<Renderer> renderer_;
    vboost::shared_ptr<Maps::MapController> map_;

    vboost::shared_ptr<MyPosition> myPosition_;
    std::unique_ptr<UserState> userState_;
    bool resumeCameraController_ = true;
};
