#include "common/src/app/MapController.h"
#include "common/src/app/WayvexApp.h"
#include "common/src/app/WayvexView.h"
#include "common/src/jams/JamsController.h"
#include "common/src/startup/StartupController.h"
#include "dictova/Dictova.h"
#include "dictova/server/RecognizeProtocol.h"
#include "dictova/sound/TestRecorder.h"
#include "pal/core/Job.h"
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
                   Dictova::RecognizeProtocolListener {
    void hear()
    {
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

    int heard = 0;
    std::function<void()> reaction;
};

TEST(Notification, ReachesEachListenerThatItBeganWithWhileItLivesEvenOneTakenOffTheList)
{
    Testing::RunningMap map(64, 64);
    WayvexApp& app = *WayvexApp::get();
    Startup::StartupController& startup = *Startup::StartupController::getInstance();
    FileSystemMountEventDispatcher& mounts = *app.getFileSystemEventDispatcher();
    const auto jams = [] { return &WayvexView::map->getJamsController().getInformerListeners(); };
    const auto recorder = vboost::make_shared<Dictova::TestRecorder>("/no/such/recording.pcm");
    const Dictova::DummyRecognizer recognizer(*Dictova::Dictova::getInstance(), {});
    const auto protocol = Dictova::RecognizeProtocol::create(recognizer, Dictova::RecognizeProtocol::SIMPLE);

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
        list.add(first);
        list.add(second);
        first->reaction = [&] { list.remove(second.get()); };
        list.notify();
        ASSERT_TRUE(map.host().runUntil([&] { return first->heard > 0; })) << list.name;
        EXPECT_GT(second->heard, 0) << list.name;
        list.remove(first.get());
    }
    // The restarted map's tile requests must not outlive the test.
    Testing::RunningMap::settle();
}

} // namespace
