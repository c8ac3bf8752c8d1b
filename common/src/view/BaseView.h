#pragma once

#include "pal/core/Clock.h"
#include "pal/core/PauseResumeHandler.h"

#include <memory>

namespace Render {
class ResourceManager;
}

/// One screen of the engine, on the application's stack. It owns its render resources, and starts paused: it gets no
/// frame until the platform resumes it. Always owned by a shared pointer. Main thread only.
class BaseView : public Lifecycle::PauseResumeListener, public vboost::enable_shared_from_this<BaseView> {
public:
    /// The keys that the engine gives a meaning to; onKey() also gets the platform's own indices.
    enum Key : int { KEY_BACK = 0xA001, KEY_MENU = 0xA002 };

    BaseView();
    ~BaseView() override;

    virtual bool init();
    /// Releases what the view has on the GPU, in the context that is current: it may outlive the view.
    virtual void shutdown();

    bool onPaused() override { return false; }
    bool onResumed() override { return false; }

    /// False when the view is in that state already.
    bool onViewPaused() override;
    bool onViewResumed() override;

    /// `ms` is the time since the previous update, never negative.
    virtual void update(int /*ms*/) {}
    virtual void render() {}

    virtual void onContextLost() = 0;
    virtual void onMemoryWarning() = 0;
    virtual void onSizeChanged() = 0;
    virtual void onPointerPressed(int x, int y) = 0;
    virtual void onPointerReleased(int x, int y) = 0;
    virtual void onPointerMoved(int x, int y) = 0;
    virtual void onGestureEvent(const KDEventGestureVRL& gesture) = 0;

    /// KEY_BACK asks Java to stop the view's job.
    virtual void onKey(int key, int x, int y);

    /// The two halves of a frame: the redraw tick updates and asks Java for a frame, which Java then has drawn.
    void handleUpdate();
    void handleRedraw() { render(); }

    /// Takes a memory warning, a lost context, a turn of the screen, or the view's pause or resume.
    void handleEvent(const KDEvent& event);

    /// Asks for one more frame.
    static void reportViewActivity();

    /// Restarts the clock of update(), so that an animation begun after a rest does not skip the rest's length.
    void performUpdate() { lastUpdateTime_ = Pal::now(); }

    /// Plays a whole touch that makes one gesture. The gesture passes through the thread's event queue, which is
    /// pumped.
    void emulateFling(int x, int y, int vx, int vy);
    void emulateRotation(int x, int y, float angle);
    void emulateLongTap(int x, int y);

    /// Pixels, as of the last update. Not positive while there is no surface.
    [[nodiscard]] int getWidth() const { return width_; }
    [[nodiscard]] int getHeight() const { return height_; }

    /// Pointer moves reach the view only while this is set; a press sets it and a release clears it.
    [[nodiscard]] bool isPointerHeld() const { return pointerHeld_; }
    void setPointerHeld(bool held) { pointerHeld_ = held; }

    /// Null outside init() and shutdown().
    [[nodiscard]] Render::ResourceManager* getResourceManager() const { return resourceManager_.get(); }

protected:
    /// Queries the surface's size. With `notify`, a change to a positive size reaches onSizeChanged().
    void updateSize(bool notify);

    static void requestJobStop();

private:
    void emulateGesture(int x, int y, const KDEventGestureVRL& gesture);

    std::unique_ptr<Render::ResourceManager> resourceManager_;
    Pal::Nanoseconds lastUpdateTime_{};
    int width_ = 0;
    int height_ = 0;
    bool pointerHeld_ = false;
    bool viewPaused_ = false;
};
