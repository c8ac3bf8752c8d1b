/*
 * Builds the application's services in dependency order and takes them down again, with the
 * settings created first and released after the services that refer to them. Java starts and stops
 * two jobs, whose static entry points find the application through get() and open or close the map
 * and panorama views. Views are not closed by shutdown(): the platform hook stops all jobs before
 * calling it. The raster mode is mirrored into an atomic so that other threads need not touch the
 * settings.
 */
#include "common/src/app/WayvexApp.h"

#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleResolveService.h"
#include "common/src/app/WayvexView.h"
#include "common/src/io/FileManager.h"
#include "common/src/map/GlobalDataStorage.h"
#include "common/src/network/StartupData.h"
#include "common/src/settings/Settings.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/startup/OrvikStartupListener.h"
#include "common/src/startup/StartupController.h"
#include "common/src/statistics/bumps/Manager.h"
#include "common/src/statistics/traffic/TrafficCollector.h"
#include "common/src/statistics/wifipool/NetworkCollector.h"
#include "common/src/util/Logger.h"
#include "common/src/view/Redraw.h"
#include "pal/core/Job.h"
#include "pal/core/Platform.h"
#include "panoramas/StreetApplication.h"
#include "panoramas/data/BalloonService.h"

#include <atomic>
#include <string_view>
#include <utility>

namespace {

// Written on the main thread by onRasterModeChanged() and read from any thread.
std::atomic<RasterMode> publishedRasterMode = RasterMode::OTHER;

} // namespace

RasterMode WayvexApp::getRasterMode()
{
    return publishedRasterMode;
}

bool WayvexApp::isStartupHostSelectionAllowed()
{
    const std::string_view build = kdGetStringVRL(KD_STRING_BUILD_VRL);
    // "master:7671" gives false, while "master-debug:1" or a build named after another branch
    // gives true.
    return build.find("debug") != std::string_view::npos || !build.starts_with("master");
}

WayvexApp::WayvexApp() = default;
WayvexApp::~WayvexApp() = default;

bool WayvexApp::init()
{
    // The jobs are static functions that look the application up on each call and do nothing
    // without one, so they can be installed before the base is initialised.
    kdInstallJobVRL(JOB_PANORAMA, startStreetView, stopStreetView);
    kdInstallJobVRL(JOB_MAP, startWayvex, stopWayvex);
    if (!BaseApp::init())
        return false;
    IO::FileManager::initResourceFileSystem();
    pauseSubscription_.emplace(this);

    settings_ = std::make_unique<Settings>();
    settings_->load();
    // The listener added next reports changes only, so the loaded value has to be published by
    // hand.
    onRasterModeChanged(settings_->rasterMode.get());
    settings_->rasterMode.addListener(vboost::bind<&WayvexApp::onRasterModeChanged>(this));
    globalDataStorage_ = std::make_unique<GlobalDataStorage>(*settings_);
    initStartup();
    balloonService_ = std::make_unique<StreetView::BalloonService>();
    styleService_ = vboost::make_shared<Orvik::VMapsMLStyleResolveService>();
    streetApplication_ = std::make_unique<StreetView::StreetApplication>();
    streetApplication_->initApp();
    initStatisticCollectors();
    settings_->startupHost.addListener(vboost::bind<&WayvexApp::onDefaultStartupHostChanged>(this));
    return true;
}

void WayvexApp::initStartup()
{
    using namespace Startup;
    OrvikStartupData::presetStartupData(*settings_, WayvexView::isProduction());
    startupListener_ = vboost::make_shared<OrvikStartupListener>(*OrvikStartupData::getInstance(), *settings_,
                                                                 Redraw::RedrawManager::notifyRedraw);
    // Registered only after the startup data is preset, so the listener begins with that data in
    // place.
    StartupController::getInstance()->addListener(startupListener_);
}

void WayvexApp::initStatisticCollectors()
{
    networkCollector_ = vboost::make_shared<Statistics::NetworkCollectorWrapper>();
    networkCollector_->init();
    bumpsManager_ = vboost::make_shared<Bumps::Manager>();
    bumpsManager_->init();
    trafficCollector_ = vboost::make_shared<Statistics::Traffic::TrafficCollectorWrapper>();
    trafficCollector_->init();
}

void WayvexApp::shutdownStatisticCollectors()
{
    // Stops the collectors in the reverse of their starting order. Each member is emptied before
    // its shutdown() runs, so the getters must not be used from then on.
    std::exchange(trafficCollector_, nullptr)->shutdown();
    std::exchange(bumpsManager_, nullptr)->shutdown();
    std::exchange(networkCollector_, nullptr)->shutdown();
}

void WayvexApp::shutdown()
{
    // The binds hold a raw pointer to this object, so both listeners come off while the settings
    // still exist.
    settings_->startupHost.removeListener(vboost::bind<&WayvexApp::onDefaultStartupHostChanged>(this));
    settings_->rasterMode.removeListener(vboost::bind<&WayvexApp::onRasterModeChanged>(this));
    shutdownStatisticCollectors();
    globalDataStorage_.reset();
    streetApplication_->shutdownApp();
    streetApplication_.reset();
    balloonService_.reset();
    styleService_.reset();
    startupListener_.reset();
    // Released only after the storage and the startup listener, which were both given a reference
    // to the settings.
    settings_.reset();
    // Other threads may still ask for the mode, so they get OTHER rather than the last setting.
    onRasterModeChanged(RasterMode::OTHER);
    pauseSubscription_.reset();
    IO::FileManager::shutdownResourceFileSystem();
    BaseApp::shutdown();
}

void WayvexApp::onRasterModeChanged(const RasterMode& mode)
{
    publishedRasterMode = mode;
}

bool WayvexApp::onPaused()
{
    // The old state decides the answer. paused_ starts out true, so a pause before the first
    // resume returns false, and that first resume returns true.
    return !std::exchange(paused_, true);
}

bool WayvexApp::onResumed()
{
    return std::exchange(paused_, false);
}

int WayvexApp::startWayvex(int /*job*/)
{
    Logger::log(Logger::LEVEL_INFO, "startWayvex");
    if (WayvexApp* app = get())
        app->doStartWayvex();
    return 0;
}

int WayvexApp::stopWayvex(int /*job*/)
{
    Logger::log(Logger::LEVEL_INFO, "stopWayvex");
    if (WayvexApp* app = get())
        app->doStopWayvex();
    Logger::log(Logger::LEVEL_INFO, "stopWayvex exit");
    return 0;
}

int WayvexApp::startStreetView(int /*job*/)
{
    Logger::log(Logger::LEVEL_INFO, "startStreetView");
    if (WayvexApp* app = get())
        app->doStartStreetView();
    return 0;
}

int WayvexApp::stopStreetView(int /*job*/)
{
    Logger::log(Logger::LEVEL_INFO, "stopStreetView");
    if (WayvexApp* app = get())
        app->doStopStreetView();
    return 0;
}

void WayvexApp::doStartWayvex()
{
    // A repeated start leaves the open view alone and does not notify the listeners again.
    if (mapView_)
        return;
    mapView_ = vboost::make_shared<WayvexView>(*settings_, *globalDataStorage_);
    // mapView_ is already set here, so getView() works while the view is shown and in the
    // listeners' callback.
    showView(mapView_);
    viewListeners_.notify(&WayvexViewListener::onWayvexViewInited);
}

void WayvexApp::doStopWayvex()
{
    // mapView_ stays set during the notification, so it alone would let a nested stop through;
    // stoppingMap_ turns that one away.
    if (!mapView_ || stoppingMap_)
        return;
    stoppingMap_ = true;
    viewListeners_.notify(&WayvexViewListener::onWayvexViewShutdown);
    hideView(mapView_);
    // Dropped only after the listeners have run and the view is hidden, as both still use it.
    mapView_.reset();
    stoppingMap_ = false;
}

void WayvexApp::doStartStreetView()
{
    if (panoramaView_)
        return;
    panoramaView_ = streetApplication_->createView();
    showView(panoramaView_);
}

void WayvexApp::doStopStreetView()
{
    // The member is emptied before the view is hidden, so a nested stop finds nothing to do, while
    // the local pointer keeps the view alive for the call.
    if (const auto view = std::exchange(panoramaView_, nullptr))
        hideView(view);
}

void WayvexApp::onDefaultStartupHostChanged(const std::string& host)
{
    if (!WayvexView::isProduction())
        return;
    Startup::StartupData::getInstance()->setHost(Startup::StartupData::HOST_STARTUP, host);
    // While paused the host is only stored. This includes the time before the first resume.
    if (!paused_)
        Startup::StartupController::getInstance()->fetchStartup();
}
