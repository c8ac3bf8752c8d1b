/*
 * Holds the app's listener lists to common rules: a notification reaches each listener that it
 * began with, even one taken off midway, and a listener added twice hears twice. A single listener
 * type implements all the interfaces involved, so each list becomes a table row of functions that
 * add, remove and notify, and one loop puts every row through the same steps. Both tests need a
 * running map, some of whose lists are notified by restarting its job, and both let it settle at
 * the end.
 */
#include "common/src/app/MapController.h"
#include "common/src/app/WayvexApp.h"
#include "common/src/app/WayvexView.h"
#include "common/src/jams/JamsController.h"
#include "common/src/settings/Settings.h"
#include "common/src/startup/StartupController.h"
#include "dictova/Dictova.h"
#include "dictova/server/RecognizeProtocol.h"
#include "dictova/sound/TestRecorder.h"
#include "pal/core/EventData.h"
#include "pal/core/Job.h"
#include "pal/core/PauseResumeHandler.h"
#include "panoramas/data/BalloonService.h"
#include "tests/support/RunningMap.h"

#include <gtest/gtest.h>

namespace {

using StreetView::BalloonService;

/// Listens on every list below: any call counts as hearing the notification.
struct Ear final : Startup::StartupListener,
                   WayvexApp::WayvexViewListener,
                   FileSystemMountEventHandler,
                   Maps::JamsController::InformerChangedListener,
                   BalloonService::Listener,
                   Sound::RecorderListener,
                   Dictova::RecognizeProtocolListener,
                   Lifecycle::PauseResumeListener {
    void hear()
    {
        // Counted before the reaction runs, so whatever the reaction looks at already includes
        // this call.
        ++heard;
        if (reaction)
            std::exchange(reaction, nullptr)();
    }

    void cancelCollectStartupParams() override { hear(); }
    void onWayvexViewInited() override { hear(); }
    void onWayvexViewShutdown() override { hear(); }
    void onFileSystemUmountEvent() override { hear(); }
    void onFileSystemMountEvent() override { hear(); }
    void onInformerChanged(bool, Jams::InformerColor, int) override { hear(); }
    void onNodeIdReady(vboost::shared_ptr<StreetView::NodeIdData>, BalloonService::RequestId, bool) override { hear(); }
    void onBalloonImageReady(vboost::shared_ptr<IO::InputStream>, BalloonService::RequestId, bool) override { hear(); }
    void onRecorderDataReceived(Sound::Recorder*, const Sound::SoundDataBuffer::SharedPtr&) override { hear(); }
    void onRecorderError(Sound::Recorder*) override { hear(); }
    void onProtocolError(Dictova::SpeechError) override { hear(); }
    void onProtocolVoiceBegin() override { hear(); }
    void onProtocolVoiceCaptured() override { hear(); }
    void onProtocolResults(const Dictova::RecognitionResultsPtr&) override { hear(); }
    bool onPaused() override
    {
        hear();
        return true;
    }
    // No override, unlike the others: a setting calls a bound function and not an interface.
    void onSettingChanged(const bool&) { hear(); }

    int heard = 0;
    // Runs at the next call only; the first test uses it to change a list in the middle of a
    // notification.
    std::function<void()> reaction;
};

TEST(Notification, ReachesEachListenerThatItBeganWithWhileItLivesEvenOneTakenOffTheList)
{
    Testing::RunningMap map(64, 64);
    WayvexApp& app = *WayvexApp::get();
    Startup::StartupController& startup = *Startup::StartupController::getInstance();
    FileSystemMountEventDispatcher& mounts = *app.getFileSystemEventDispatcher();
    // Looked up at each use, because the view listeners' row restarts the map's job and a pointer
    // taken before that could belong to a map that is gone.
    const auto jams = [] { return &WayvexView::map->getJamsController().getInformerListeners(); };
    // The recording need not exist: data and an error both count as hearing.
    const auto recorder = vboost::make_shared<Dictova::TestRecorder>("/no/such/recording.pcm");
    const Dictova::DummyRecognizer recognizer(*Dictova::Dictova::getInstance(), {});
    const auto protocol = Dictova::RecognizeProtocol::create(recognizer, Dictova::RecognizeProtocol::SIMPLE);

    // Listeners are added by shared pointer but removed by plain address, so a removal needs no
    // share in the listener.
    const struct {
        const char* name;
        std::function<void(const vboost::shared_ptr<Ear>&)> add;
        std::function<void(const Ear*)> remove;
        std::function<void()> notify;
    } lists[] = {
        {"start-up listeners", [&](const auto& ear) { startup.addListener(ear); },
         [&](const Ear* ear) { startup.removeListener(ear); }, [&] { startup.fetchStartup(); }},
        {"view listeners", [&](const auto& ear) { app.getViewListeners().add(ear); },
         [&](const Ear* ear) { app.getViewListeners().remove(ear); },
         [] {
             // Stopping and starting the job may call a listener more than once in a round, for
             // the shutdown and for the new view. Checks therefore ask for more than zero calls
             // and not for exactly one.
             kdStopJobVRL(WayvexApp::JOB_MAP);
             kdStartJobVRL(WayvexApp::JOB_MAP);
         }},
        {"mount handlers", [&](const auto& ear) { mounts.addHandler(ear); },
         [&](const Ear* ear) { mounts.removeHandler(ear); }, [&] { mounts.onFileSystemMountEvent(); }},
        {"informer listeners", [&](const auto& ear) { jams()->add(ear); }, [&](const Ear* ear) { jams()->remove(ear); },
         [&] { app.getSettings().jamsVisible.set(!app.getSettings().jamsVisible.get()); }},
        {"balloon listeners", [&](const auto& ear) { app.getBalloonService().listeners.add(ear); },
         [&](const Ear* ear) { app.getBalloonService().listeners.remove(ear); },
         [&] {
             (void)app.getBalloonService().requestNodeIdByLocation({52, 20});
         }},
        {"recorder listeners", [&](const auto& ear) { recorder->listeners.add(ear); },
         [&](const Ear* ear) { recorder->listeners.remove(ear); }, [&] { recorder->startRecording(); }},
        {"protocol listeners", [&](const auto& ear) { protocol->listeners.add(ear); },
         [&](const Ear* ear) { protocol->listeners.remove(ear); }, [&] { protocol->sendRequest(); }},
    };
    // On each list the first of two listeners takes the second off it when it hears.
    for (const auto& list : lists) {
        const auto first = vboost::make_shared<Ear>(), second = vboost::make_shared<Ear>();
        // The order matters: if the second were added first, it could hear before it is taken off,
        // and the test would prove nothing.
        list.add(first);
        list.add(second);
        // Takes the second off the list but does not destroy it: the test still owns it, and only
        // a listener that lives must be reached.
        first->reaction = [&] { list.remove(second.get()); };
        list.notify();
        // Some lists notify only once the loop runs, so the test waits for the first listener. The
        // second must have heard in that same round.
        ASSERT_TRUE(map.host().runUntil([&] { return first->heard > 0; })) << list.name;
        EXPECT_GT(second->heard, 0) << list.name;
        // The second is already off the list, so this leaves nothing of the row behind for the
        // notifications of later rows.
        list.remove(first.get());
    }
    // The restarted map's tile requests must not outlive the test.
    Testing::RunningMap::settle();
}

TEST(Notification, AListenerRegisteredTwiceWhereRegistrationAppendsHearsTwiceUntilRemovedAsOften)
{
    Testing::RunningMap map(64, 64);
    WayvexApp& app = *WayvexApp::get();
    Startup::StartupController& startup = *Startup::StartupController::getInstance();
    Lifecycle::PauseResumeHandler& hub = *Lifecycle::PauseResumeHandler::getInstance();
    ObservableValue<bool>& thinRoute = app.getSettings().thinRoute;
    // Made anew for each adding and removing. The two match because bound calls can be compared
    // and both hold the same address; a lambda could not be found again this way. The plain
    // pointer does not keep the listener alive, so its entries must be gone before it is.
    const auto onSetting = [](const vboost::shared_ptr<Ear>& ear) {
        return vboost::bind<&Ear::onSettingChanged>(ear.get());
    };

    const struct {
        const char* name;
        std::function<void(const vboost::shared_ptr<Ear>&)> add;
        std::function<void(const vboost::shared_ptr<Ear>&)> remove;
        std::function<void()> notify;
        // Tells how the lists differ: one removal drops both entries of a setting's listener, but
        // only one of the two elsewhere.
        bool removalTakesEveryEntry;
    } lists[] = {
        {"start-up listeners", [&](const auto& ear) { startup.addListener(ear); },
         [&](const auto& ear) { startup.removeListener(ear.get()); }, [&] { startup.fetchStartup(); }, false},
        {"view listeners", [&](const auto& ear) { app.getViewListeners().add(ear); },
         [&](const auto& ear) { app.getViewListeners().removeFirst(ear.get()); },
         [] {
             kdStopJobVRL(WayvexApp::JOB_MAP);
             kdStartJobVRL(WayvexApp::JOB_MAP);
         },
         false},
        {"pause listeners", [&](const auto& ear) { hub.addListener(ear); },
         [&](const auto& ear) { hub.removeListener(ear.get()); },
         [&] {
             // The resume is posted along with the pause, so the next round starts again from a
             // running application.
             map.host().postEvent({KD_EVENT_PAUSE});
             map.host().postEvent({KD_EVENT_RESUME});
         },
         false},
        {"setting listeners", [&](const auto& ear) { thinRoute.addListener(onSetting(ear)); },
         [&](const auto& ear) { thinRoute.removeListener(onSetting(ear)); }, [&] { thinRoute.set(!thinRoute.get()); },
         true},
    };
    for (const auto& list : lists) {
        const auto ear = vboost::make_shared<Ear>();
        // Runs one round and returns the calls it made. The counter goes back to zero, so rounds
        // do not add up.
        const auto heard = [&] {
            list.notify();
            map.host().runPending();
            return std::exchange(ear->heard, 0);
        };
        list.add(ear);
        // Measured rather than taken to be one, as a round may call a listener several times. If a
        // restart gives 2 calls, two entries must give 4, and one removal must bring it back to 2.
        const int once = heard();
        ASSERT_GT(once, 0) << list.name;
        list.add(ear);
        EXPECT_EQ(heard(), 2 * once) << list.name;
        list.remove(ear);
        EXPECT_EQ(heard(), list.removalTakesEveryEntry ? 0 : once) << list.name;
        // Takes off the second entry before the listener goes; for a setting the first removal has
        // already done so.
        list.remove(ear);
    }
    Testing::RunningMap::settle();
}

} // namespace
