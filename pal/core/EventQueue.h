#pragma once

#include "pal/core/Event.h"
#include "pal/jni/Refs.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

/// An event as the platform allocates it: with a hook that runs just before its memory is released.
struct PALEvent : KDEvent {
    using CompletionHook = void (*)(PALEvent& event, void* argument);

    PALEvent() : KDEvent{} {}
    PALEvent(const PALEvent&) = delete;
    PALEvent& operator=(const PALEvent&) = delete;

    ~PALEvent()
    {
        if (completionHook)
            completionHook(*this, hookArgument);
    }

    CompletionHook completionHook = nullptr;
    void* hookArgument = nullptr;
};

/// A thread's callbacks by event type and userptr.
class PALEventCallbackSet {
public:
    /// Shared, so that a callback survives its own removal while it runs.
    using Callback = std::shared_ptr<const Pal::EventSubscription::Handler>;

    /// As `kdInstallCallback`.
    void install(int type, void* userptr, Callback callback);

    /// Does nothing when another callback has taken this one's place.
    void remove(int type, void* userptr, const Callback& callback);

    /// The most specific match: the type counts before the userptr.
    [[nodiscard]] Callback find(const KDEvent& event) const;

private:
    using Key = std::pair<int, std::uintptr_t>;

    static Key keyOf(int type, void* userptr) { return {type, reinterpret_cast<std::uintptr_t>(userptr)}; }

    std::map<Key, Callback> callbacks_;
};

/// One thread's event queue, with its callbacks and the Java Handler that wakes it. Only that thread delivers; any
/// thread may do the rest. No callback, hook or Java method runs under its lock.
///
/// The thread never waits in a loop of its own. The first post after a delivery asks Java to call back on the thread,
/// and later posts rely on that request.
class PALEventThreadList {
public:
    using EventPtr = std::unique_ptr<PALEvent>;

    /// A synchronous post returns once the event has been released, so the queue's own thread must never make one.
    /// Returns whether this post was the first since the last delivery.
    bool postEvent(EventPtr event, bool synchronous = false);

    /// Events without a callback go to `fallback`; with none, they stay queued.
    void pumpEvents(KDCallbackFunc fallback);

    /// As `kdWaitEvent`.
    const KDEvent* waitEvent(KDust timeout);

    void install(int type, void* userptr, PALEventCallbackSet::Callback callback);
    void uninstall(int type, void* userptr, const PALEventCallbackSet::Callback& callback);

    /// Drops the queued events of that type and userptr.
    void purge(int type, void* userptr);

    void setHandler(Jni::GlobalRef<> handler);

    /// Whether Java wakes the thread for its events, or it has to wait for them itself.
    [[nodiscard]] bool hasHandler();

    /// Gives the remaining events to `kdDefaultEvent`. Later posts are dropped.
    void close();

private:
    using Lock = std::unique_lock<std::mutex>;

    bool enqueue(EventPtr event);
    bool wakeUp(Lock& lock);
    void pumpEventsLocked(Lock& lock, KDCallbackFunc fallback);

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<EventPtr> events_;
    PALEventCallbackSet callbacks_;
    Jni::GlobalRef<> handler_;
    EventPtr lastReturned_;
    bool needsWakeUp_ = true;
    bool closed_ = false;
};
