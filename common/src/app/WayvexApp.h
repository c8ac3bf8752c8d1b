#pragma once

#include "common/src/view/BaseApp.h"
#include "pal/core/PauseResumeHandler.h"

#include <memory>
#include <optional>
#include <string>

class GlobalDataStorage;
class Settings;
enum class RasterMode : int32_t;
class WayvexView;

namespace Bumps {
class Manager;
}

namespace Orvik {
class VMapsMLStyleResolveService;
}

namespace Startup {
class OrvikStartupListener;
}

namespace Statistics {
class NetworkCollectorWrapper;
}

namespace Statistics::Traffic {
class TrafficCollectorWrapper;
}

namespace StreetView {
class BalloonService;
class StreetApplication;
} // namespace StreetView

/// The maps application: it owns the services that outlive any view, and runs the jobs through which Java opens and
/// closes the views. The platform's hooks create and destroy it. Main thread only.
class WayvexApp final : public BaseApp, public Lifecycle::PauseResumeListener {
public:
    /// The numbers are the Java contract.
    enum Job : int { JOB_PANORAMA = 0, JOB_MAP = 1 };

    class WayvexViewListener {
    public:
        virtual void onWayvexViewInited() = 0;

        /// The map view still exists during this call.
        virtual void onWayvexViewShutdown() = 0;

    protected:
        ~WayvexViewListener() = default;
    };

    /// Null outside the platform's life.
    [[nodiscard]] static WayvexApp* get() { return static_cast<WayvexApp*>(BaseApp::get()); }

    /// Null while the map's job is not running.
    [[nodiscard]] static WayvexView* getView() { return get() ? get()->mapView_.get() : nullptr; }

    /// A copy of the setting that any thread may read. OTHER outside the application's life.
    [[nodiscard]] static RasterMode getRasterMode();

    /// False in a release build, which always talks to the production host.
    [[nodiscard]] static bool isStartupHostSelectionAllowed();

    WayvexApp();
    ~WayvexApp() override;

    bool init() override;
    void shutdown() override;

    /// False when the application is in that state already.
    bool onPaused() override;
    bool onResumed() override;

    [[nodiscard]] Settings& getSettings() const { return *settings_; }
    [[nodiscard]] GlobalDataStorage& getGlobalDataStorage() const { return *globalDataStorage_; }
    [[nodiscard]] StreetView::BalloonService& getBalloonService() const { return *balloonService_; }
    [[nodiscard]] Statistics::NetworkCollectorWrapper& getNetworkCollector() const { return *networkCollector_; }
    [[nodiscard]] Bumps::Manager& getBumpsManager() const { return *bumpsManager_; }
    [[nodiscard]] Statistics::Traffic::TrafficCollectorWrapper& getTrafficCollector() const
    {
        return *trafficCollector_;
    }
    [[nodiscard]] Pal::SnapshotWeakListenerList<WayvexViewListener>& getViewListeners() { return viewListeners_; }

private:
    static int startWayvex(int job);
    static int stopWayvex(int job);
    static int startStreetView(int job);
    static int stopStreetView(int job);

    void doStartWayvex();
    void doStopWayvex();
    void doStartStreetView();
    void doStopStreetView();
    void initStartup();
    void initStatisticCollectors();
    void shutdownStatisticCollectors();
    void onDefaultStartupHostChanged(const std::string& host);
    void onRasterModeChanged(const RasterMode& mode);

    bool paused_ = true;
    std::optional<Lifecycle::PauseResumeSubscription> pauseSubscription_;
    std::unique_ptr<Settings> settings_;
    vboost::shared_ptr<Startup::OrvikStartupListener> startupListener_;
    std::unique_ptr<GlobalDataStorage> globalDataStorage_;
    vboost::shared_ptr<Orvik::VMapsMLStyleResolveService> styleService_;
    std::unique_ptr<StreetView::BalloonService> balloonService_;
    std::unique_ptr<StreetView::StreetApplication> streetApplication_;
    vboost::shared_ptr<Statistics::NetworkCollectorWrapper> networkCollector_;
    vboost::shared_ptr<Bumps::Manager> bumpsManager_;
    vboost::shared_ptr<Statistics::Traffic::TrafficCollectorWrapper> trafficCollector_;
    vboost::shared_ptr<BaseView> panoramaView_;
    vboost::shared_ptr<WayvexView> mapView_;
    bool stoppingMap_ = false; ///< Java may stop the job again from inside the notification.
    Pal::SnapshotWeakListenerList<WayvexViewListener> viewListeners_;
};
