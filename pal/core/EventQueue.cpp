#include "pal/core/EventQueue.h"

#include "pal/core/Clock.h"
#include "pal/core/CoreClass.h"

#include <algorithm>
#include <future>
#include <limits>

namespace {

constexpr KDust WAIT_FOR_EVER = -1;
/// A deadline this far off still fits the clock's range.
constexpr KDust LONGEST_TIMEOUT_NS = std::numeric_limits<KDust>::max() / 2;

void palSignalThreadWithNativeEventLoop(const Jni::LocalRef<>& handler)
{
    Jni::callStatic(Pal::coreClass(), Pal::coreMethods().signalThread, handler);
}

/// Lets a poster wait for the release of its event, after the hook that the event came with.
struct Completion {
    PALEvent::CompletionHook hook;
    void* hookArgument;
    std::promise<void> released;
};

void postEventCompleted(PALEvent& event, void* argument)
{
    const std::unique_ptr<Completion> completion(static_cast<Completion*>(argument));
    if (completion->hook)
        completion->hook(event, completion->hookArgument);
    completion->released.set_value();
}

} // namespace

void PALEventCallbackSet::install(int type, void* userptr, Callback callback)
{
    if (!userptr)
        std::erase_if(callbacks_, [&](const auto& entry) { return entry.first.first == type; });
    if (callback)
        callbacks_[keyOf(type, userptr)] = std::move(callback);
    else
        callbacks_.erase(keyOf(type, userptr));
}

void PALEventCallbackSet::remove(int type, void* userptr, const Callback& callback)
{
    if (const auto found = callbacks_.find(keyOf(type, userptr));
        found != callbacks_.end() && found->second == callback)
        callbacks_.erase(found);
}

PALEventCallbackSet::Callback PALEventCallbackSet::find(const KDEvent& event) const
{
    for (const int type : {event.type, int{KD_EVENT_ANY}}) {
        for (void* userptr : {event.userptr, static_cast<void*>(nullptr)}) {
            if (const auto found = callbacks_.find(keyOf(type, userptr)); found != callbacks_.end())
                return found->second;
        }
    }
    return nullptr;
}

bool PALEventThreadList::postEvent(EventPtr event, bool synchronous)
{
    if (!synchronous)
        return enqueue(std::move(event));

    auto completion = std::make_unique<Completion>(Completion{event->completionHook, event->hookArgument});
    const std::future<void> released = completion->released.get_future();
    event->completionHook = postEventCompleted;
    event->hookArgument = completion.release();
    const bool wasFirst = enqueue(std::move(event));
    released.wait();
    return wasFirst;
}

bool PALEventThreadList::enqueue(EventPtr event)
{
    Lock lock(mutex_);
    if (closed_)
        return false;
    events_.push_back(std::move(event));
    posted_.notify_one();
    return wakeUp(lock);
}

bool PALEventThreadList::wakeUp(Lock& lock)
{
    if (!needsWakeUp_)
        return false;
    // While Java cannot be asked, the mark stays set and the next post tries again.
    if (const auto handler = handler_.local()) {
        needsWakeUp_ = false;
        lock.unlock();
        palSignalThreadWithNativeEventLoop(handler);
    }
    return true;
}

void PALEventThreadList::pumpEvents(KDCallbackFunc fallback)
{
    Lock lock(mutex_);
    pumpEventsLocked(lock, fallback);
}

void PALEventThreadList::pumpEventsLocked(Lock& lock, KDCallbackFunc fallback)
{
    for (;;) {
        PALEventCallbackSet::Callback callback;
        const auto next = std::find_if(events_.begin(), events_.end(), [&](const EventPtr& event) {
            callback = callbacks_.find(*event);
            return callback || fallback;
        });
        if (next == events_.end())
            break;
        EventPtr event = std::move(*next);
        events_.erase(next);

        lock.unlock();
        // A callback that throws must not take the rest of the queue, and with it every later wake-up, along.
        Jni::guarded([&] { callback ? (*callback)(*event) : fallback(event.get()); });
        event.reset();
        callback.reset();
        lock.lock();
    }
    needsWakeUp_ = true;
}

const KDEvent* PALEventThreadList::waitEvent(KDust timeout)
{
    lastReturned_.reset();
    const auto start = std::chrono::steady_clock::now();

    Lock lock(mutex_);
    const auto hasEvents = [this] { return !events_.empty(); };
    for (pumpEventsLocked(lock, nullptr); !hasEvents(); pumpEventsLocked(lock, nullptr)) {
        if (timeout == WAIT_FOR_EVER || timeout > LONGEST_TIMEOUT_NS) {
            posted_.wait(lock, hasEvents);
        } else if (!posted_.wait_until(lock, start + Pal::Nanoseconds(timeout), hasEvents)) {
            if (timeout != 0)
                kdSetError(KD_EAGAIN);
            return nullptr;
        }
    }
    lastReturned_ = std::move(events_.front());
    events_.pop_front();
    return lastReturned_.get();
}

void PALEventThreadList::install(int type, void* userptr, PALEventCallbackSet::Callback callback)
{
    const Lock lock(mutex_);
    callbacks_.install(type, userptr, std::move(callback));
}

void PALEventThreadList::uninstall(int type, void* userptr, const PALEventCallbackSet::Callback& callback)
{
    const Lock lock(mutex_);
    callbacks_.remove(type, userptr, callback);
}

void PALEventThreadList::purge(int type, void* userptr)
{
    std::vector<EventPtr> dropped;
    const Lock lock(mutex_);
    for (EventPtr& event : events_) {
        if (event->type == type && event->userptr == userptr)
            dropped.push_back(std::move(event));
    }
    if (!dropped.empty())
        std::erase(events_, nullptr);
}

void PALEventThreadList::setHandler(Jni::GlobalRef<> handler)
{
    Lock lock(mutex_);
    std::swap(handler_, handler);
    if (!events_.empty())
        wakeUp(lock);
}

bool PALEventThreadList::hasHandler()
{
    const Lock lock(mutex_);
    return static_cast<bool>(handler_);
}

void PALEventThreadList::close()
{
    std::deque<EventPtr> remaining;
    {
        const Lock lock(mutex_);
        closed_ = true;
        callbacks_ = {};
        remaining.swap(events_);
    }
    for (const EventPtr& event : remaining)
        kdDefaultEvent(event.get());
    lastReturned_.reset();
}
