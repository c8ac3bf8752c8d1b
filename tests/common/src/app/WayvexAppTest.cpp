/*
 * Brings up a map in a test host, drives it through job hooks and host events, and checks the
 * outcome through static getters, the log and listeners. RunningMap starts with the map job
 * already running, so a view exists from the first line of a test. Jobs are then stopped and
 * started, with settings changed in between, to see who is told and what survives. The last test
 * needs no map and only sets the build string.
 */
#include "common/src/app/WayvexApp.h"

#include "common/src/app/MapController.h"
#include "common/src/app/WayvexView.h"
#include "pal/core/Job.h"
#include "pal/core/Platform.h"
#include "panoramas/StreetApplication.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunningMap.h"
#include "tests/support/graphics/Picture.h"

#include <gtest/gtest.h>

namespace {

constexpr int SIDE = 64;

/// Notes whether the map view existed at each notification.
struct ViewWatcher final : WayvexApp::WayvexViewListener {
    void onWayvexViewInited() override { heard.push_back(WayvexApp::getView() ? "inited with view" : "inited alone"); }
    void onWayvexViewShutdown() override
    {
        // The map pointer is checked as well as the view, so a notification sent after either is
        // cleared becomes "shutdown alone" and fails the comparison.
        heard.push_back(WayvexApp::getView() && WayvexView::map ? "shutdown with view" : "shutdown alone");
    }

    std::vector<std::string> heard;
};

void expectInOrder(const std::string& text, std::initializer_list<std::string_view> lines)
{
    std::size_t at = 0;
    for (const std::string_view line : lines) {
        // The search goes on from the previous match, so a line that occurs only before it counts
        // as missing. ASSERT_NE leaves just this helper, not the calling test.
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << '"' << line << "\" missing, or out of order, in:\n" << text;
    }
}

TEST(WayvexApp, ThePanoramaOpensOverTheMapAndTheStopHookClosesItFirst)
{
    Testing::RunningMap map(SIDE, SIDE);
    BaseApp& app = *WayvexApp::get();
    BaseView* const mapView = app.getCurrentView();
    ASSERT_NE(mapView, nullptr);
    EXPECT_EQ(mapView, WayvexApp::getView());
    EXPECT_NE(StreetView::StreetApplication::get(), nullptr);

    kdStartJobVRL(WayvexApp::JOB_PANORAMA);
    EXPECT_NE(app.getCurrentView(), mapView);
    EXPECT_EQ(WayvexApp::getView(), mapView);
    kdStopJobVRL(WayvexApp::JOB_PANORAMA);
    EXPECT_EQ(app.getCurrentView(), mapView);

    kdStartJobVRL(WayvexApp::JOB_PANORAMA);
    // The capture begins once the panorama is open again, so the lines checked below come from the
    // stop alone.
    const Testing::LogCapture log;
    map.host().stop();
    expectInOrder(log.text(),
                  {"stopStreetView", "StreetView::shutdown", "stopWayvex", "stopWayvex exit", "kdShutdownVRL"});
    EXPECT_EQ(BaseApp::get(), nullptr);
    EXPECT_EQ(WayvexView::map, nullptr);
    EXPECT_EQ(StreetView::StreetApplication::get(), nullptr);
}

TEST(WayvexApp, ViewListenersHearTheMapOpenAndCloseWhileItExistsAndAClosedMapHearsNothing)
{
    Testing::RunningMap map(SIDE, SIDE);
    WayvexApp& app = *WayvexApp::get();
    auto& listeners = app.getViewListeners();
    const auto watcher = vboost::make_shared<ViewWatcher>();
    auto gone = vboost::make_shared<ViewWatcher>();
    listeners.add(gone);
    listeners.add(watcher);
    gone.reset();

    // The watcher joined after the map had opened, so its first note is this shutdown. The restart
    // adds "inited with view" and the host's stop the second shutdown.
    kdStopJobVRL(WayvexApp::JOB_MAP);
    EXPECT_EQ(WayvexApp::getView(), nullptr);
    // No map is open here: these changes and the mount event must not reach the closed one, yet
    // the night mode has to show in the next.
    app.getSettings().hd.set(!app.getSettings().hd.get());
    app.getSettings().nightMode.set(NightMode::ALWAYS);
    app.getFileSystemEventDispatcher()->onFileSystemMountEvent();
    kdStartJobVRL(WayvexApp::JOB_MAP);
    EXPECT_TRUE(WayvexView::map->isNight());
    map.host().stop();
    EXPECT_EQ(watcher->heard,
              (std::vector<std::string>{"shutdown with view", "inited with view", "shutdown with view"}));
}

TEST(WayvexApp, AMapRestartedOnAContextThatStaysAliveHoldsTheTexturesOfOneRunOnly)
{
    Testing::RunningMap map(SIDE, SIDE);
    Testing::RunningMap::settle();
    const int oneRun = Testing::liveTextureCount();
    // With a baseline of zero, the comparisons below would hold even if no texture was ever made.
    ASSERT_GT(oneRun, 0);

    for (int restart = 1; restart <= 3; ++restart) {
        // As a phone switches jobs when the view keeps its context: no context-lost event.
        map.host().postEvent({KD_EVENT_VIEW_PAUSED_VRL});
        map.host().runPending();
        kdStopJobVRL(WayvexApp::JOB_MAP);
        kdStartJobVRL(WayvexApp::JOB_MAP);
        map.host().postEvent({KD_EVENT_VIEW_RESUMED_VRL});
        Testing::RunningMap::settle();
        EXPECT_EQ(Testing::liveTextureCount(), oneRun) << "restart " << restart;
    }
}

TEST(WayvexApp, AMapControllerThatNoSharedPointerOwnsRefusesToShutDownAndTheMapGoesOn)
{
    Testing::RunningMap map(SIDE, SIDE);
    WayvexApp& app = *WayvexApp::get();
    Maps::MapController unowned(app.getSettings(), app.getGlobalDataStorage());
    // The controller lives on the stack, so no shared pointer to it can be obtained and the call
    // throws.
    EXPECT_THROW(unowned.shutdown(), vboost::bad_weak_ptr);

    const bool night = WayvexView::map->isNight();
    app.getSettings().nightMode.set(night ? NightMode::NEVER : NightMode::ALWAYS);
    EXPECT_NE(WayvexView::map->isNight(), night) << "its settings listeners are still there";
}

TEST(WayvexApp, OnlyAMasterBuildWithoutDebugKeepsToTheProductionStartupHost)
{
    // "master-debug" shows that beginning with "master" is not enough to be refused, and ":" that
    // an empty name is allowed.
    const struct {
        const char* build;
        bool allowed;
    } cases[] = {
        {"master:7671", false},
        {"master-debug:7671", true},
        {"feature:12", true},
        {":", true},
    };
    for (const auto& [build, allowed] : cases) {
        kdSetStringVRL(KD_STRING_BUILD_VRL, build);
        EXPECT_EQ(WayvexApp::isStartupHostSelectionAllowed(), allowed) << build;
    }
}

} // namespace
