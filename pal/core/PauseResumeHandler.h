#pragma once

#include "pal/core/EventData.h"
#include "pal/core/ListenerList.h"

namespace Lifecycle {

/// The results are ignored.
class PauseResumeListener {
public:
    virtual ~PauseResumeListener() = default;

    virtual bool onPaused() { return true; }
    virtual bool onResumed() { return true; }
    virtual bool onViewPaused() { return true; }
    virtual bool onViewResumed() { return true; }
};

/// Lets an object that no shared pointer owns be a weakly held listener: it owns one of these and registers that.
class PauseResumeListenerWrapper final : public PauseResumeListener {
public:
    explicit PauseResumeListenerWrapper(PauseResumeListener* listener) : listener_(listener) {}

    bool onPaused() override { return listener_->onPaused(); }
    bool onResumed() override { return listener_->onResumed(); }
    bool onViewPaused() override { return listener_->onViewPaused(); }
    bool onViewResumed() override { return listener_->onViewResumed(); }

private:
    PauseResumeListener* listener_;
};

/// Tells long-lived services when the application goes to the background and comes back. Main thread only.
/// The application takes the two view events for itself when it starts, after which they no longer arrive here.
class PauseResumeHandler {
public:
    /// Null before the platform's first start hook and after its last stop hook.
    static PauseResumeHandler* getInstance();

    PauseResumeHandler();
    ~PauseResumeHandler();

    /// True until the first resume.
    [[nodiscard]] bool getIsAppPaused() const { return isAppPaused_; }

    /// Each event goes to the listeners that were registered when it arrived and are still alive at their turn; to
    /// one registered twice, twice, until it is removed as often.
    void addListener(const vboost::weak_ptr<PauseResumeListener>& listener) { listeners_.add(listener); }
    void removeListener(const PauseResumeListener* listener) { listeners_.removeFirst(listener); }

private:
    static void eventCallbackWrapper(const KDEvent* event);
    void eventCallback(const KDEvent* event);

    Pal::SnapshotWeakListenerList<PauseResumeListener> listeners_;
    bool isAppPaused_ = true;
};

/// Keeps a listener registered with the hub for its own lifetime; a member of the listener, usually.
class PauseResumeSubscription {
public:
    explicit PauseResumeSubscription(PauseResumeListener* listener);

private:
    vboost::shared_ptr<PauseResumeListenerWrapper> wrapper_;
};

/// Also true while there is no hub.
bool isAppPaused();

} // namespace Lifecycle
