/*
 * Drives an application object with posted platform events and checks what reaches its views. The
 * views write the calls they get into a list of strings, which the tests compare as a whole, so a
 * missing, extra or misplaced call shows up. Time stands still unless a test advances it. The
 * texture tests also need a real graphics context and count the textures alive in it.
 */
#include "common/src/view/BaseApp.h"

#include "common/src/render/ResourceManager.h"
#include "common/src/render/Texture.h"
#include "common/src/view/BaseView.h"
#include "common/src/view/Redraw.h"
#include "host/egl/EglSurface.h"
#include "tests/support/HostTest.h"
#include "tests/support/graphics/Picture.h"

#include <gmock/gmock.h>

#include <memory>
#include <utility>

namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

struct RecordingView : BaseView, FileSystemMountEventHandler {
    void update(int ms) override { record("update", ms); }
    void onContextLost() override { record("context lost"); }
    void onMemoryWarning() override { record("memory warning"); }
    void onSizeChanged() override {}
    void onPointerPressed(int x, int y) override { record("press", x, y); }
    void onPointerReleased(int x, int y) override { record("release", x, y); }
    void onPointerMoved(int x, int y) override { record("move", x, y); }
    void onKey(int key, int, int) override { record("key", key); }
    void onGestureEvent(const KDEventGestureVRL& g) override { record("gesture", int{g.kind}, g.pan.x, g.pan.y); }
    void onFileSystemUmountEvent() override { record("unmount"); }
    void onFileSystemMountEvent() override { record("mount"); }

    // Appends the values separated by spaces, so a press at 3, 3 is stored as "press 3 3".
    void record(std::string call, auto... values)
    {
        ((call += " " + std::to_string(values)), ...);
        calls.push_back(call);
    }

    // Empties the list as well, so that the next comparison sees only newer calls.
    Calls takeCalls() { return std::exchange(calls, {}); }

    Calls calls;
};

class Shell : public Testing::HostTest {
protected:
    Shell()
    {
        // The clock is stopped before the application starts, so that update times are exact.
        stopClock();
        app.init();
        app.showView(view);
    }

    // Shuts down while the view and the host are both still there.
    ~Shell() override { app.shutdown(); }

    // Posts the event and lets the loop handle it, so its effects are visible on return.
    void send(int type, const KDEventData& data = {})
    {
        KDEvent* event = Pal::createEvent(type);
        event->data = data;
        kdPostEvent(event);
        runPending();
    }

    void pointer(int index, int select, int x, int y)
    {
        send(KD_EVENT_INPUT_POINTER, {.inputpointer = {index, select, x, y}});
    }

    /// A one-pixel texture that the view's resources hold in the current context.
    static std::unique_ptr<Render::Texture> uploadTexture(BaseView& owner)
    {
        using Render::Texture;
        // Needs a current context, so the caller creates its surface first.
        Render::ResourceManager& resources = *owner.getResourceManager();
        resources.setDevice(Render::API::GraphicsDevice::create());
        auto texture =
            std::make_unique<Texture>(Texture::Accessor::createRawBytesAccessor(false, IO::Bytes(4, 0xFF), 1, 1, 32),
                                      Texture::Filter::NEAREST, Texture::WrapMode::CLAMP, Texture::WrapMode::CLAMP);
        // Asking for the device texture is what uploads it; until then the object holds only its
        // four bytes of pixel data.
        texture->getDeviceTexture(resources);
        return texture;
    }

    BaseApp app;
    vboost::shared_ptr<RecordingView> view = vboost::make_shared<RecordingView>();
};

TEST_F(Shell, OnlyTheTopViewGetsEvents)
{
    const auto top = vboost::make_shared<RecordingView>();
    app.showView(top);
    send(KD_EVENT_MEMORY_WARNING_VRL);
    app.hideView(top);
    send(KD_EVENT_CONTEXT_LOST_VRL);
    // With no view left, the second context event must go nowhere.
    app.hideView(view);
    send(KD_EVENT_CONTEXT_LOST_VRL);

    EXPECT_EQ(top->calls, Calls{"memory warning"});
    EXPECT_EQ(view->calls, Calls{"context lost"});
}

TEST_F(Shell, AViewIsUpdatedOnlyWhileResumedAndWithTheTimeSinceItsLastUpdate)
{
    // Activity reported before the view is resumed brings no update.
    BaseView::reportViewActivity();
    advance(1s);
    EXPECT_EQ(view->takeCalls(), Calls{});

    send(KD_EVENT_VIEW_RESUMED_VRL);
    advance(501ms);
    send(KD_EVENT_ORIENTATION);
    advance(1s);
    // The first update gets 1 ms, not the second spent waiting before it. The orientation event
    // causes the other one, 501 ms later, and nothing follows in the last second.
    EXPECT_EQ(view->takeCalls(), (Calls{"update 1", "update 501"}));

    send(KD_EVENT_VIEW_PAUSED_VRL);
    // The event has already paused the view, so a second pause reports false.
    EXPECT_FALSE(view->onViewPaused());
    BaseView::reportViewActivity();
    advance(1s);
    EXPECT_EQ(view->takeCalls(), Calls{});
}

TEST_F(Shell, PointerEventsAreReducedToOnePressItsMovesAndOneRelease)
{
    pointer(KD_INPUT_POINTER_X, 0, 1, 1);
    pointer(KD_INPUT_POINTER_SELECT, 0, 2, 2);
    pointer(KD_INPUT_POINTER_SELECT, 1, 3, 3);
    pointer(KD_INPUT_POINTER_SELECT, 1, 4, 4);
    pointer(KD_INPUT_POINTER_Y, 0, 5, 5);
    pointer(KD_INPUT_POINTER_SELECT, 0, 6, 6);
    // The move at 1, 1 and the release at 2, 2 come before a press, and the press at 4, 4 repeats
    // one that is still held, so all three are dropped.
    EXPECT_EQ(view->calls, (Calls{"press 3 3", "move 5 5", "release 6 6"}));
}

TEST_F(Shell, ATouchEndsWhenItsViewLeavesTheTop)
{
    const auto top = vboost::make_shared<RecordingView>();
    pointer(KD_INPUT_POINTER_SELECT, 1, 1, 1);
    // Covering the view ends its touch with a release at the last known position, 1, 1.
    app.showView(top);
    // The finger goes up over a view that never saw it go down, so this release reaches neither
    // view.
    pointer(KD_INPUT_POINTER_SELECT, 0, 2, 2);
    pointer(KD_INPUT_POINTER_SELECT, 1, 3, 3);
    app.hideView(top);
    pointer(KD_INPUT_POINTER_SELECT, 1, 4, 4);
    EXPECT_EQ(view->calls, (Calls{"press 1 1", "release 1 1", "press 4 4"}));
    EXPECT_EQ(top->calls, (Calls{"press 3 3", "release 3 3"}));
}

TEST_F(Shell, AHiddenViewReleasesItsTexturesFromTheContextThatOutlivesIt)
{
    const Phone::EglSurface surface(1, 1);
    const auto texture = uploadTexture(*view);
    ASSERT_EQ(Testing::liveTextureCount(), 1);

    // The test still holds both the view and the texture object, so the release must come from
    // hiding and not from a destructor.
    app.hideView(view);
    EXPECT_EQ(Testing::liveTextureCount(), 0);
}

TEST_F(Shell, AViewStoppedUnderAnotherLeavesTheTexturesOfTheContextThatReplacedItsOwn)
{
    Phone::EglSurface surface(1, 1);
    const auto below = uploadTexture(*view);
    const auto top = vboost::make_shared<RecordingView>();
    app.showView(top);
    // The lost context is announced to the top view only; the new one gives out the same names again.
    surface.replaceContext();
    send(KD_EVENT_CONTEXT_LOST_VRL);
    const auto above = uploadTexture(*top);
    // The first texture went away with its context, so the one counted is the top view's.
    ASSERT_EQ(Testing::liveTextureCount(), 1);

    // The lower view still remembers a name from the old context. Deleting by that name would hit
    // the top view's texture and bring the count to 0.
    app.hideView(view);
    EXPECT_EQ(Testing::liveTextureCount(), 1);
}

TEST_F(Shell, GesturesThatChangeNothingAreDropped)
{
    // A scale of 1 and zero distances or angles have no effect, even with a focus given. The tap
    // has no amount that could be zero, so it is the one that arrives.
    const KDEventGestureVRL gestures[] = {
        {.kind = KD_GESTURE_PINCH_VRL, .pinch = {.scale = 1}},
        {.kind = KD_GESTURE_PAN_VRL},
        {.kind = KD_GESTURE_FLING_VRL},
        {.kind = KD_GESTURE_ROTATION_VRL, .rotation = {.focus = {1, 1}}},
        {.kind = KD_GESTURE_INCLINE_VRL},
        {.kind = KD_GESTURE_TAP_VRL},
    };
    for (const KDEventGestureVRL& gesture : gestures)
        send(KD_EVENT_GESTURE_VRL, {.gesture = gesture});
    EXPECT_EQ(view->calls, Calls{"gesture 4 0 0"});
}

TEST_F(Shell, KeysStandInForTouchesAtTheLastPointerPosition)
{
    // Moves the pointer without touching; the position is remembered for the keys below.
    pointer(KD_INPUT_POINTER_X, 0, 7, 8);
    send(KD_EVENT_INPUT, {.input = {0x2006, 0}});
    send(KD_EVENT_INPUT, {.input = {0x2006, 1}});
    // There is a single key call, because the event with state 0 is a key going up and is dropped.
    // The gesture is wrapped in a press and a release, so the view sees a complete touch.
    EXPECT_EQ(view->takeCalls(), (Calls{"key 8198", "press 7 8", "gesture 3 -900 0", "release 7 8"}));
    send(KD_EVENT_INPUT, {.input = {0x1005, 1}});
    EXPECT_EQ(view->takeCalls(), (Calls{"key 4101", "press 7 8", "gesture 5 7 8", "release 7 8"}));
    send(KD_EVENT_INPUT, {.input = {0x2009, 1}});
    // This key causes a second key call, 0xA001, instead of a touch.
    EXPECT_EQ(view->takeCalls(), (Calls{"key 8201", "key 40961"}));
}

TEST_F(Shell, MountEventsReachTheirHandlers)
{
    app.getFileSystemEventDispatcher()->addHandler(view);
    send(KD_EVENT_FS_WILL_BE_UNMOUNTED_VRL);
    send(KD_EVENT_FS_MOUNTED_VRL);
    // After the removal, the second mount event must leave no trace in the list.
    app.getFileSystemEventDispatcher()->removeHandler(view.get());
    send(KD_EVENT_FS_MOUNTED_VRL);
    EXPECT_EQ(view->calls, (Calls{"unmount", "mount"}));
}

} // namespace
