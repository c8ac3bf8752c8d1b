/*
 * Exercises the event queue of the main thread from both sides: native code and Java post, and
 * callbacks, pumping or waiting receive. Events are posted first and delivered later by
 * runPending, kdPumpEvents or advance, so a check between the two sees what is still queued.
 * Timers and timed waits run on the fixture's clock, which the tests move by hand. Later tests
 * cover the threads themselves: their records, errors, results and release.
 */
#include "pal/core/Event.h"

#include "pal/core/Thread.h"
#include "pal/core/ThreadRecord.h"
#include "pal/core/Timer.h"
#include "tests/support/HostTest.h"
#include "tests/support/LogCapture.h"

#include <atomic>
#include <deque>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Pal::EventSubscription;

/// A thread of the platform's, joined when it goes out of scope.
class Worker {
public:
    explicit Worker(std::function<void()> work) : work_(std::move(work)), thread_(kdThreadCreate(nullptr, run, this)) {}
    // Joining here lets the work capture locals by reference, as long as they are declared before
    // the Worker.
    ~Worker() { EXPECT_EQ(kdThreadJoin(thread_, nullptr), 0); }

private:
    static void* run(void* self)
    {
        static_cast<Worker*>(self)->work_();
        return nullptr;
    }

    // Must stay declared before thread_: members are initialized in this order, and the new thread
    // may call the function before the constructor has finished.
    std::function<void()> work_;
    KDThread* thread_;
};

class Events : public Testing::HostTest {
protected:
    static int wakeUpCount() { return Testing::callHost<jint>("vorlat/core/CoreApplication", "wakeUpCount", "()I"); }

    // Posts the numbers as Java would, with the event type first, and returns a copy of what the
    // callback got. If nothing is delivered the event stays zeroed, so a type of 0 means that the
    // values were refused.
    KDEvent receive(const std::vector<jint>& values)
    {
        KDEvent received{};
        const EventSubscription subscription(values[0], nullptr, [&](const KDEvent& event) { received = event; });
        postEvent(values);
        runPending();
        return received;
    }

    // These serve twice: their addresses are the userptrs that tell subscriptions apart, and their
    // values count deliveries.
    int a = 0;
    int b = 0;
    std::string calls;
};

TEST_F(Events, PostsFromManyThreadsArriveInOrderAfterOneWakeUp)
{
    constexpr int POSTERS = 4;
    constexpr int POSTS = 2000;
    std::vector<int> next(POSTERS);
    // The index carries the poster and the value its running number, so order is checked within
    // each poster. How the posters interleave is left open.
    const EventSubscription subscription(KD_EVENT_USER, &a, [&](const KDEvent& event) {
        EXPECT_TRUE(kdThreadIsMainVRL());
        EXPECT_EQ(event.data.input.value, next[static_cast<size_t>(event.data.input.index)]++);
    });
    const int before = wakeUpCount();
    {
        // The inner scope joins the workers, so all 8000 events are queued before the wake-ups are
        // counted. The main thread has taken none of them by then, which is why one wake-up must
        // be enough.
        std::deque<Worker> workers;
        for (int poster = 0; poster < POSTERS; ++poster) {
            workers.emplace_back([&, poster] {
                for (int i = 0; i < POSTS; ++i) {
                    KDEvent* event = kdCreateEvent();
                    event->data.input = {poster, i};
                    subscription.post(event);
                }
            });
        }
    }
    EXPECT_EQ(wakeUpCount(), before + 1);
    runPending();
    EXPECT_EQ(next, std::vector<int>(POSTERS, POSTS));

    // The queue has been emptied, so the next post has to wake the main thread again.
    kdPostEvent(Pal::createEvent(KD_EVENT_ORIENTATION));
    EXPECT_EQ(wakeUpCount(), before + 2);
}

TEST_F(Events, TheMostSpecificCallbackWinsAndANullUserptrReplacesAll)
{
    const EventSubscription anyType(KD_EVENT_ANY, &b, [&](const KDEvent&) { calls += 'b'; });
    const EventSubscription anyUser(KD_EVENT_USER, nullptr, [&](const KDEvent&) { calls += '*'; });
    const EventSubscription exact(KD_EVENT_USER, &a, [&](const KDEvent&) { calls += 'a'; });
    // The first event matches both type and userptr, the second has only the callback for its
    // type, and the third only the one for any type with &b. That gives "a*b".
    kdPostEvent(Pal::createEvent(KD_EVENT_USER, &a));
    kdPostEvent(Pal::createEvent(KD_EVENT_USER, &b));
    kdPostEvent(Pal::createEvent(KD_EVENT_TIMER, &b));
    runPending();
    EXPECT_EQ(calls, "a*b");

    const Testing::LogCapture log;
    // A null function with a null userptr also takes away the callback installed for &a. The one
    // for any type is bound to &b, so nothing is left to take the event.
    kdInstallCallback(nullptr, KD_EVENT_USER, nullptr);
    exact.post();
    runPending();
    EXPECT_EQ(calls, "a*b");
    EXPECT_TRUE(log.contains("Unhandled event"));
}

TEST_F(Events, PumpingLeavesUnclaimedEventsForWaiting)
{
    const EventSubscription subscription(KD_EVENT_USER, &a, [&](const KDEvent&) { ++a; });
    kdPostEvent(Pal::createEvent(KD_EVENT_ORIENTATION));
    subscription.post();
    // Pumping runs the callback for the user event but must not drop the orientation event queued
    // ahead of it, which kdWaitEvent then returns.
    kdPumpEvents();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(kdWaitEvent(0)->type, KD_EVENT_ORIENTATION);
    // Times are in nanoseconds, so this waits one millisecond on an empty queue.
    EXPECT_EQ(kdWaitEvent(1'000'000), nullptr);
    EXPECT_EQ(kdGetError(), KD_EAGAIN);

    // Both timeouts must wait until the worker posts. The largest value would overflow if it were
    // simply added to the current time.
    for (const KDust timeout : {KDust{-1}, std::numeric_limits<KDust>::max()}) {
        // The thread is looked up in the capture, which runs on the main thread; inside the body
        // kdThreadSelf would give the worker.
        const Worker poster([main = kdThreadSelf()] { kdPostThreadEvent(Pal::createEvent(KD_EVENT_INPUT), main); });
        const KDEvent* event = kdWaitEvent(timeout);
        EXPECT_TRUE(event && event->type == KD_EVENT_INPUT) << timeout;
    }
}

TEST_F(Events, ASynchronousPostWakesItsTargetAndReturnsAfterDelivery)
{
    const EventSubscription subscription(KD_EVENT_USER, &a, [&](const KDEvent&) { a = 7; });
    std::atomic<int> seen = -1;
    // The queue is captured on the receiving thread. The worker stores a in seen only after
    // postEvent has returned, so 7 proves that the callback ran first; -1 means that the post is
    // still waiting.
    const Worker poster([&, queue = kdThreadSelf()->queue] {
        auto event = std::make_unique<PALEvent>();
        event->type = KD_EVENT_USER;
        event->userptr = &a;
        queue->postEvent(std::move(event), true);
        seen = a;
    });
    ASSERT_TRUE(runUntil([&] { return seen != -1; }));
    EXPECT_EQ(seen, 7);
}

TEST_F(Events, APayloadIsReleasedWhateverBecomesOfItsEvent)
{
    // Each payload holds one copy of this pointer, so the use count is one plus the number of
    // payloads not yet released.
    const auto token = std::make_shared<int>();
    const auto eventFor = [&](void* userptr) {
        KDEvent* event = Pal::createEvent(KD_EVENT_USER, userptr);
        Pal::setPayload(*event, std::make_unique<std::shared_ptr<int>>(token));
        return event;
    };
    const EventSubscription throwing(KD_EVENT_USER, &a, [](const KDEvent&) { throw std::runtime_error("fault"); });
    kdPostEvent(eventFor(&a));
    kdPostEvent(eventFor(nullptr));
    kdFreeEvent(eventFor(nullptr));
    // The temporary subscription ends with this statement, before its event could be delivered,
    // and the event must go with it.
    EventSubscription(KD_EVENT_USER, &b, [](const KDEvent&) {}).post(eventFor(&b));
    // A plain std::thread has no queue to post to or to install callbacks on. The failed post must
    // still release the event it was given.
    std::thread([&] {
        EXPECT_EQ(kdPostEvent(eventFor(nullptr)), -1);
        EXPECT_EQ(kdGetError(), KD_EINVAL);
        EXPECT_EQ(kdInstallCallback(kdDefaultEvent, KD_EVENT_USER, nullptr), -1);
    }).join();
    // The token itself and the two events still queued, for &a and for null, make 3. Delivery
    // releases both, even though one callback throws and the other event has no callback.
    EXPECT_EQ(token.use_count(), 3);

    runPending();
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(Events, ASubscriptionMayEndItselfOrOutliveItsThread)
{
    std::optional<EventSubscription> subscription;
    subscription.emplace(KD_EVENT_USER, &a, [&](const KDEvent&) {
        // The callback destroys its own subscription and then still uses its captures, so the
        // callable has to live until the call returns. The second event, already queued, must not
        // be delivered.
        subscription.reset();
        ++a;
    });
    subscription->post();
    subscription->post();
    runPending();
    EXPECT_EQ(a, 1);

    // The temporary Worker is joined at the end of the statement, so the subscription now belongs
    // to a thread that has ended. Posting to it must do no harm and reach nobody.
    Worker([&] { subscription.emplace(KD_EVENT_USER, &a, [&](const KDEvent&) { ++a; }); });
    EXPECT_FALSE(subscription->isOnCallingThread());
    subscription->post();
    runPending();
    EXPECT_EQ(a, 1);
}

TEST_F(Events, JavasValuesBecomeTypedData)
{
    const auto pointer = receive({57, 0x4003, 10, 20, 1}).data.inputpointer;
    EXPECT_EQ(std::tuple(pointer.index, pointer.x, pointer.y, pointer.select), std::tuple(0x4003, 10, 20, 1));

    // After the type and the gesture kind come the scale as a fraction, 3 / 2 = 1.5, then the
    // velocity 10 and the focus 20, 30.
    const auto pinch = receive({100, 1, 3, 2, 10, 20, 30}).data.gesture.pinch;
    EXPECT_EQ(std::tuple(pinch.scale, pinch.velocity, pinch.focus.x, pinch.focus.y), std::tuple(1.5F, 10, 20, 30));
    EXPECT_EQ(receive({100, 1, 3, 0x10000}).type, 0) << "an infinite scale is not posted";
    EXPECT_EQ(receive({100, 2, -5}).data.gesture.pan.x, -5);

    KDGpsFixVRL fix;
    const EventSubscription fixes(101, nullptr,
                                  [&](const KDEvent& event) { fix = Pal::payloadOf<KDGpsFixVRL>(event); });
    // Coordinates come in millionths, so 10'500'000 becomes 10.5; course and accuracy come in
    // tenths, so 900 becomes 90 and 25 becomes 2.5. The speed of -1 arrives unchanged.
    postEvent({101, 10'500'000, 20'250'000, -1, 900, 25, 0, 1});
    EXPECT_EQ(fix.precision, 0) << "a fix waits for the next delivery";
    runPending();
    EXPECT_EQ(std::tuple(fix.latitude, fix.longitude, fix.speed, fix.course, fix.accuracy, fix.extra, fix.precision),
              std::tuple(10.5F, 20.25F, -1.F, 90.F, 2.5F, 0.F, 1));
}

TEST_F(Events, TimersFireOnScheduleWithTheirWholeUserptr)
{
    // This address needs more than 32 bits, so the callback would not be found if the userptr were
    // cut to an int on its way through Java.
    void* const high = Jni::fromHandle<void>(0x7123'8000'0010);
    int minimum = 0;
    const EventSubscription periodic(KD_EVENT_TIMER, high, [&](const KDEvent&) { ++a; });
    const EventSubscription once(KD_EVENT_TIMER, &b, [&](const KDEvent&) { ++b; });
    const EventSubscription atLeast(KD_EVENT_TIMER, &minimum, [&](const KDEvent&) { ++minimum; });
    stopClock();
    const int references = globalReferenceCount();
    KDTimer* ticking = kdSetTimer(1'000'000'000, KD_TIMER_PERIODIC_AVERAGE, high);
    KDTimer* single = kdSetTimer(2'000'000'000, KD_TIMER_ONESHOT, &b);
    KDTimer* alsoTicking = kdSetTimer(1'000'000'000, KD_TIMER_PERIODIC_MINIMUM, &minimum);

    // One nanosecond before two seconds, the periodic timers have fired once and the single one
    // not yet. The next step ends at exactly five seconds: five ticks each, and one shot.
    advance(2s - 1ns);
    EXPECT_EQ(std::tuple(a, b, minimum), std::tuple(1, 0, 1));
    advance(3s + 1ns);
    EXPECT_EQ(std::tuple(a, b, minimum), std::tuple(5, 1, 5));

    EXPECT_EQ(kdCancelTimer(ticking), 0);
    // A one-shot timer that has fired must still be cancelled, since that gives up its global
    // reference; the count at the end checks this.
    EXPECT_EQ(kdCancelTimer(single), 0);
    EXPECT_EQ(kdCancelTimer(alsoTicking), 0);
    advance(5s);
    EXPECT_EQ(std::pair(a, minimum), std::pair(5, 5));
    EXPECT_EQ(globalReferenceCount(), references);
}

/// What Java keeps of the timers that wait on the main looper.
std::vector<Jni::LocalRef<>> javaTimersWaiting()
{
    JNIEnv* env = kdGetJNIEnvVRL();
    const auto looperType = Jni::findClass("android/os/Looper");
    const auto looper = Jni::callStatic<jobject>(looperType, "getMainLooper", "()Landroid/os/Looper;");
    // The map is keyed by task and may hold other tasks too, so the loop below keeps only the
    // timers.
    const Jni::LocalRef<> tasks(
        env, env->GetObjectField(looper.get(), env->GetFieldID(looperType.get(), "timedByTask", "Ljava/util/Map;")));
    const auto timerType = Jni::findClass("vorlat/core/CoreApplication$KDTimer");
    const auto each = Jni::call<jobject>(Jni::call<jobject>(tasks, "keySet", "()Ljava/util/Set;"), "iterator",
                                         "()Ljava/util/Iterator;");
    std::vector<Jni::LocalRef<>> timers;
    while (Jni::call<bool>(each, "hasNext", "()Z")) {
        auto task = Jni::call<jobject>(each, "next", "()Ljava/lang/Object;");
        if (env->IsInstanceOf(task.get(), timerType.get()))
            timers.push_back(std::move(task));
    }
    return timers;
}

TEST_F(Events, ATimerThatJavaNoLongerKnowsKeepsItsHandle)
{
    stopClock();
    const int references = globalReferenceCount();
    KDTimer* timer = kdSetTimer(1'000'000'000, KD_TIMER_ONESHOT, &a);
    const auto known = javaTimersWaiting();
    ASSERT_EQ(known.size(), 1u);
    // This cancels the timer on the Java side alone, so the native handle is left pointing to a
    // timer that Java no longer has.
    EXPECT_EQ(Testing::callHost<jint>("vorlat/core/CoreApplication", "kdCancelTimer",
                                      "(Lvorlat/core/CoreApplication$KDTimer;)I", known[0]),
              0);

    // A failed cancel must keep the handle and its one global reference. The second attempt shows
    // that the first has not freed it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(kdCancelTimer(timer), -1);
        EXPECT_EQ(kdGetError(), KD_EINVAL);
        EXPECT_EQ(globalReferenceCount(), references + 1) << "attempt " << attempt;
    }
}

TEST_F(Events, TimersDueTogetherFireInTheirOrderWhenOthersAreCancelled)
{
    constexpr int TIMERS = 24;
    constexpr int DISTINCT_DUES = 3;
    std::vector<int> userptrs(TIMERS);
    std::vector<int> fired;
    std::deque<EventSubscription> subscriptions;
    for (int& userptr : userptrs)
        subscriptions.emplace_back(KD_EVENT_TIMER, &userptr, [&, i = &userptr - userptrs.data()](const KDEvent&) {
            fired.push_back(static_cast<int>(i));
        });
    stopClock();
    std::vector<KDTimer*> timers;
    // The dues repeat as 1, 2 and 3 seconds, so timers 0, 3, 6 and so on fall due together.
    for (int i = 0; i < TIMERS; ++i)
        timers.push_back(kdSetTimer((i % DISTINCT_DUES + 1) * 1'000'000'000LL, KD_TIMER_ONESHOT, &userptrs[i]));
    std::vector<int> expected;
    for (int due = 0; due < DISTINCT_DUES; ++due) {
        // Walks the timers in the order they should fire: by due time, then by creation. Those
        // with i % 4 == 1, such as 9 and 21 in the first group, are cancelled on the way, which
        // must not reorder the rest.
        for (int i = due; i < TIMERS; i += DISTINCT_DUES) {
            if (i % 4 == 1)
                EXPECT_EQ(kdCancelTimer(timers[i]), 0);
            else
                expected.push_back(i);
        }
    }
    advance(std::chrono::seconds(DISTINCT_DUES));
    EXPECT_EQ(fired, expected);
    for (const int i : expected)
        kdCancelTimer(timers[static_cast<size_t>(i)]);
}

TEST_F(Events, AThreadHasItsOwnRecordAndEndsWithAResult)
{
    kdSetTLS(&a);
    const KDThreadProc body = [](void* result) -> void* {
        EXPECT_NE(kdGetJNIEnvVRL(), nullptr);
        EXPECT_FALSE(kdThreadIsMainVRL());
        EXPECT_EQ(kdGetTLS(), nullptr);
        // The error and the TLS pointer belong to the thread, so the main thread must still read
        // KD_EBUSY after the join.
        kdSetError(KD_EIO);
        kdThreadExit(result);
    };
    kdSetError(KD_EBUSY);
    void* result = nullptr;
    EXPECT_EQ(kdThreadJoin(kdThreadCreate(nullptr, body, &b), &result), 0);
    EXPECT_EQ(result, &b);
    EXPECT_EQ(kdGetError(), KD_EBUSY);
}

TEST_F(Events, ATimedWaitGoesByThePlatformsClock)
{
    // Puts the platform's clock a day ahead. The deadline below is one millisecond away on that
    // clock; measured against the system's clock, the wait would last about a day.
    advance(24h);
    KDThreadMutex* mutex = kdThreadMutexCreate(nullptr);
    KDThreadCond* condition = kdThreadCondCreate(nullptr);
    kdThreadMutexLock(mutex);
    EXPECT_EQ(palThreadCondTimedWait(condition, mutex, kdGetTimeUST() + 1'000'000), ETIMEDOUT);
    kdThreadMutexUnlock(mutex);
    EXPECT_EQ(kdThreadCondFree(condition), 0);
    EXPECT_EQ(kdThreadMutexFree(mutex), 0);
}

TEST(Threads, ADetachedRecordIsReleasedWhicheverEndComesFirst)
{
    static std::atomic<int> finished = 0;
    std::vector<std::weak_ptr<PALEventThreadList>> queues;
    for (int i = 0; i < 50; ++i) {
        KDThread* thread = kdThreadCreate(
            nullptr, [](void*) -> void* { return ++finished, nullptr; }, nullptr);
        // Taken before the detach, after which the record may be gone. The weak pointer expires
        // once nobody holds the queue.
        queues.push_back(thread->queue);
        // Odd rounds wait until the thread has counted itself, so round 3 waits for 4; even rounds
        // detach at once, often while the thread still runs.
        while (i % 2 && finished <= i)
            kdThreadYieldVRL();
        EXPECT_EQ(kdThreadDetach(thread), 0);
    }
    for (const auto& queue : queues) {
        // A record that is not released shows up as a test that does not end.
        while (!queue.expired())
            kdThreadYieldVRL();
    }
}

} // namespace
