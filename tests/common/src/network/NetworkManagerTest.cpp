/*
 * Drives the network manager against a scripted HTTP service, a phone whose network can be taken
 * away, and a clock that moves only when a test advances it. Tests hand over tasks that record
 * their attempts, retries, bodies and endings, let events run until a condition holds, and step
 * the clock to just before and then onto a deadline. Replies come in real time but delays run on
 * the stopped clock, so a test waits for the manager to be idle before it advances; otherwise a
 * delay might not have begun yet.
 */
#include "common/src/network/NetworkManager.h"

#include "common/src/network/NetworkManagerImpl.h"
#include "common/src/network/NetworkTask.h"
#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/network/NetworkTaskRetryPolicy.h"
#include "common/src/network/NetworkTaskWriter.h"
#include "pal/core/Thread.h"
#include "pal/http/HttpConnection.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedPhone.h"
#include "tests/support/ServiceTest.h"

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <list>
#include <thread>

namespace Network {
namespace {

using namespace std::chrono_literals;
namespace Phone = Testing::ScriptedPhone;
using testing::ElementsAre;
using Testing::Fault;

// Records what the manager does with it. Tests set the fields before or between steps and read
// them back, so one class serves as ordinary, held-back, streamed or capped work.
struct Task final : NetworkTask {
    bool isReadyToPerform() const override { return ready; }
    int getPriority() const override { return priority; }
    Pal::SizeCap getReplyCap() const override { return cap; }
    bool recieveResponseBodyByParts() const override { return byParts; }
    void onBytesReceived(const std::vector<unsigned char>& bytes) override { body.append(bytes.begin(), bytes.end()); }
    void onRetried() override { ++retries; }

    vboost::shared_ptr<HttpRequest> issueRequest() const override
    {
        // Counted when the manager asks for a request, not when the service receives one; the
        // tests compare this with requestCount() where the difference matters.
        ++attempts;
        auto request = HttpRequest::create(url, streamed ? "POST" : "GET", 300'000, false);
        request->setStreamedBody(streamed);
        return request;
    }

    void onFinished(int status) override
    {
        // Noted before the hook runs, because a hook may copy the list. A task can end more than
        // once: it is told that there is no network, and told again when it has gone out after
        // all.
        endings.push_back(status);
        if (whenFinished)
            whenFinished();
    }

    std::string url;
    int priority = PRIORITY_NORMAL;
    bool ready = true;
    bool streamed = false;
    Pal::SizeCap cap{"test reply", 64 * Pal::MIB};
    bool byParts = false;
    // A hook must not hold its own task by a shared pointer: the task would keep itself alive, and
    // some tests need the manager to be its last owner.
    std::function<void()> whenFinished;
    mutable int attempts = 0;
    int retries = 0;
    std::string body;
    std::vector<int> endings;
};

using TaskPtr = vboost::shared_ptr<Task>;

class NetworkManagerTest : public Testing::ServiceTest {
public:
    NetworkManagerTest()
    {
        // The clock stops before a task is handed over, so no delay runs by itself. The slow path
        // gets a stall but no answer, so once released it ends with 404, which is not retried.
        stopClock();
        resume();
        service.answer("ok", "fine");
        service.script("slow", stall);
    }

    TaskPtr make(const std::string& path, int priority = PRIORITY_NORMAL)
    {
        auto task = vboost::make_shared<Task>();
        task->url = service.url(path);
        task->priority = priority;
        return task;
    }

    TaskPtr submit(const std::string& path, int priority = PRIORITY_NORMAL)
    {
        const TaskPtr task = make(path, priority);
        manager.submit(task);
        return task;
    }

    std::vector<TaskPtr> submitSlow(int count, int priority = PRIORITY_NORMAL)
    {
        std::vector<TaskPtr> tasks;
        while (std::ssize(tasks) < count)
            tasks.push_back(submit("slow", priority));
        return tasks;
    }

    static int started(const std::vector<TaskPtr>& tasks)
    {
        return static_cast<int>(
            std::count_if(tasks.begin(), tasks.end(), [](auto& task) { return task->attempts > 0; }));
    }

    int ending(const TaskPtr& task, std::size_t which = 0)
    {
        // INT_MAX is not a status that a test expects, so a wait that ran out shows as a failed
        // comparison, and the list is not read beyond its end.
        return runUntil([&] { return task->endings.size() > which; }) ? task->endings[which] : INT_MAX;
    }

    void runUntilIdle()
    {
        // A fatal assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(runUntil([&] { return manager.getNetworkActivityStatus() == NetworkManager::NETWORK_IDLE; }));
    }

    /// Expects each failed attempt to be followed by the next just when that delay has passed.
    void expectAttemptsApart(const TaskPtr& task, int attempts, Pal::Nanoseconds delay)
    {
        // Six attempts have five gaps. The wait for idle comes first because the delay counts from
        // the end of the failed attempt. The last attempt is started here, but its ending is left
        // to the caller.
        for (int attempt = 1; attempt < attempts; ++attempt) {
            runUntilIdle();
            advance(delay - 1ms);
            EXPECT_EQ(task->attempts, attempt);
            advance(1ms);
        }
    }

    void connect(Phone::Network network)
    {
        Phone::connect(network);
        runPending();
    }

    NetworkManager& manager = *NetworkManager::getInstance();
    const Fault stall = Fault::stall();
};

TEST_F(NetworkManagerTest, FourRunAtOnceAndTopPriorityRaisesThatToEight)
{
    const auto ordinary = submitSlow(12);
    ASSERT_TRUE(runUntil([&] { return stall.waiting() == 4; }));
    EXPECT_EQ(started(ordinary), 4);

    const auto urgent = submitSlow(6, PRIORITY_TOP);
    ASSERT_TRUE(runUntil([&] { return stall.waiting() == 8; }));
    // A minute is well over the 10 s after which a normal task is forced to start, so eight is the
    // limit for forced starts as well.
    advance(1min);
    EXPECT_EQ(std::pair(started(ordinary), started(urgent)), std::pair(4, 4));

    // The freed slot goes to a top task, although ordinary ones have waited longer and are past
    // their deadlines.
    stall.releaseOne();
    ASSERT_TRUE(runUntil([&] { return started(urgent) == 5; }));
    EXPECT_EQ(started(ordinary), 4);

    stall.release();
    for (const TaskPtr& task : ordinary)
        EXPECT_EQ(ending(task), 404);
}

TEST_F(NetworkManagerTest, SlotsGoByDeadlineAndAnExpiredAllowanceForcesAStart)
{
    const auto running = submitSlow(4);
    const TaskPtr old = submit("slow", PRIORITY_LOW);
    // A deadline is the time of submission plus the allowance: 0 + 20 = 20 s for old, 16 + 20 = 36
    // s for low and 16 + 5 = 21 s for high. So old gets the first free slot in spite of its
    // priority, high the second, and low is forced as a fifth task at 36 s.
    advance(16s);
    const TaskPtr low = submit("slow", PRIORITY_LOW);
    const TaskPtr high = submit("slow", PRIORITY_HIGH);

    manager.cancel(running[0]);
    EXPECT_EQ(std::tuple(old->attempts, high->attempts, low->attempts), std::tuple(1, 0, 0));
    manager.cancel(running[1]);
    EXPECT_EQ(std::tuple(high->attempts, low->attempts), std::tuple(1, 0));

    advance(20s - 1ms);
    EXPECT_EQ(low->attempts, 0);
    advance(1ms);
    EXPECT_EQ(low->attempts, 1);
    EXPECT_THAT(running[0]->endings, ElementsAre());
}

TEST_F(NetworkManagerTest, AnAllowanceRunsOutOnTimeWhenTheWallClockIsSetBack)
{
    const auto running = submitSlow(4);
    const TaskPtr low = submit("slow", PRIORITY_LOW);
    // The allowance must be measured on a clock that is not set back with the wall clock, or the
    // task would wait an hour longer.
    stepWallClock(-1h);
    advance(20s - 1ms);
    EXPECT_EQ(low->attempts, 0);
    advance(1ms);
    EXPECT_EQ(low->attempts, 1);
}

TEST_F(NetworkManagerTest, EachWaitingTaskIsForcedWhenItsOwnAllowanceRunsOutWhateverLeftTheQueueBefore)
{
    // Queued at the second given, each is forced at that second plus the allowance of its priority: 20 s for low,
    // 10 s for normal, 5 s for high. The last low one comes to its time when eight run, and so waits for a slot.
    constexpr int NEVER = INT_MAX;
    struct Queued {
        int at;
        int priority;
        bool cancelled;
        int forcedAt;
    };
    // Rows must stay in the order of their time: tasks are added second by second, and tasks[i]
    // has to belong to row i.
    const std::array table = {
        Queued{0, PRIORITY_LOW, false, 20}, Queued{0, PRIORITY_NORMAL, false, 10}, Queued{1, PRIORITY_HIGH, true, 0},
        Queued{2, PRIORITY_HIGH, false, 7}, Queued{3, PRIORITY_LOW, false, NEVER}, Queued{3, PRIORITY_NORMAL, true, 0},
        Queued{4, PRIORITY_HIGH, false, 9},
    };
    const auto running = submitSlow(4);
    std::vector<TaskPtr> tasks;
    for (int second = 0; second <= 4; ++second) {
        for (const Queued& queued : table) {
            if (queued.at == second)
                tasks.push_back(submit("slow", queued.priority));
        }
        if (second == 4) {
            // Done at 4 s, before the two would be forced at 6 s and 13 s, so they leave the queue
            // while others still wait in it.
            for (std::size_t i = 0; i < table.size(); ++i) {
                if (table[i].cancelled)
                    manager.cancel(tasks[i]);
            }
        }
        advance(1s);
    }
    // Runs past 23 s, when the last low task would be due. By then the four slow tasks and four
    // forced ones make eight.
    for (int second = 5; second <= 25; ++second) {
        std::vector<std::size_t> started;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (tasks[i]->attempts > 0)
                started.push_back(i);
        }
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (!table[i].cancelled && table[i].forcedAt <= second)
                expected.push_back(i);
        }
        EXPECT_EQ(started, expected) << "at " << second << " s";
        advance(1s);
    }
    manager.cancel(running[0]);
    EXPECT_EQ(tasks[4]->attempts, 1);
}

TEST_F(NetworkManagerTest, AServerErrorGetsSixAttemptsASecondApartAndItsBodyIsDropped)
{
    service.answer("busy", "sorry", 503);
    // Submitted without a policy, so the default applies: five retries, a second apart. The text
    // of the 503 reply is not handed to the task, and the status does not raise the network error
    // flag.
    const TaskPtr task = submit("busy");
    expectAttemptsApart(task, 6, 1s);
    EXPECT_EQ(ending(task), 503);
    EXPECT_EQ(std::tuple(service.requestCount("busy"), task->retries, task->body), std::tuple(6, 5, ""));
    EXPECT_EQ(manager.getNetworkErrorStatus(), NetworkManager::NETWORK_OK);

    const TaskPtr missing = submit("missing");
    EXPECT_EQ(ending(missing), 404);
    EXPECT_EQ(missing->attempts, 1);
}

TEST_F(NetworkManagerTest, ADelayThatTheCodeSetsIsKeptAndAServerCannotSetOneBelowASecond)
{
    using Policy = NetworkTaskBasicRetryPolicy;
    service.answer("busy", "sorry", 503);
    const TaskPtr task = make("busy");
    manager.submit(task, vboost::make_shared<Policy>(250, 2));
    expectAttemptsApart(task, 3, 250ms);
    EXPECT_EQ(ending(task), 503);
    EXPECT_EQ(task->attempts, 3);

    const TaskPtr limited = make("slow");
    // The third argument turns on a time limit of 30 s plus the delay: 30 000 + 250 = 30 250 ms.
    // The reply is stalled, so only the limit can end the task.
    manager.submit(limited, vboost::make_shared<Policy>(250, Policy::NO_RETRIES, true));
    advance(30249ms);
    EXPECT_TRUE(limited->endings.empty());
    advance(1ms);
    EXPECT_EQ(ending(limited), STATUS_TASK_TIMED_OUT);

    EXPECT_EQ(Policy::delayFromServer(250), Policy::MIN_DELAY_MS);
    EXPECT_EQ(Policy::delayFromServer(-5), Policy::MIN_DELAY_MS);
    EXPECT_EQ(Policy::delayFromServer(5000), 5000);
}

TEST_F(NetworkManagerTest, AServerThatTricklesItsReplysHeadGetsSixAttemptsOfAWindowEach)
{
    // The same 300 s that Task gives its request. The whole head would take 640 s, and the bytes
    // that trickle in must not extend the window, or an attempt would hold its slot for as long as
    // the server likes.
    constexpr auto WINDOW = 300s;
    // A byte every 10 s of the phone's clock: a window sees 30 bytes of a head of 64.
    const Testing::SlowHeadServer server(10s);
    const TaskPtr task = make("unused");
    task->url = server.url();
    manager.submit(task);
    for (int attempt = 1; attempt <= 6; ++attempt) {
        // The window is open once the request has come.
        ASSERT_TRUE(runUntil([&] { return server.connections() == attempt; }));
        advance(WINDOW);
        runUntilIdle();
        advance(1s);
    }
    EXPECT_EQ(ending(task), -2);
    advance(1h);
    EXPECT_EQ(server.connections(), 6);
}

TEST_F(NetworkManagerTest, RetriesWithoutEndWaitTwiceAsLongEachTimeUpToTwoMinutes)
{
    using Policy = NetworkTaskBasicRetryPolicy;
    service.answer("busy", "sorry", 503);
    const TaskPtr task = make("busy");
    manager.submit(task, vboost::make_shared<Policy>(Policy::DEFAULT_DELAY_MS, Policy::ENDLESS_RETRIES));
    int attempts = 1;
    // Doubling 64 s would give 128 s, which is cut to 120 s. Each step also checks that nothing
    // starts 1 ms early.
    for (const auto delay : {1s, 2s, 4s, 8s, 16s, 32s, 64s, 120s, 120s}) {
        runUntilIdle();
        advance(delay - 1ms);
        EXPECT_EQ(task->attempts, attempts) << "within " << delay.count() << " s";
        advance(1ms);
        EXPECT_EQ(task->attempts, ++attempts) << "after " << delay.count() << " s";
    }

    // An hour on, a retry every two minutes: five in the last ten.
    for (int minute = 0; minute < 60; ++minute) {
        runUntilIdle();
        advance(1min);
    }
    // The service counts a request as it comes, so each count waits for the attempt that the last step started.
    runUntilIdle();
    const int before = service.requestCount("busy");
    for (int minute = 0; minute < 10; ++minute) {
        runUntilIdle();
        advance(1min);
    }
    runUntilIdle();
    // Ten minutes at one retry in two minutes make five. A task that retries without end is not
    // told of the failures in between.
    EXPECT_EQ(service.requestCount("busy") - before, 5);
    EXPECT_THAT(task->endings, ElementsAre());
}

TEST_F(NetworkManagerTest, WorkThatWaitsForTheNetworkIsBoundedAndGoesOutOneAfterAnother)
{
    // Four more than are kept. The limit is 16, since the seventeenth makes the manager drop one,
    // so 20 are handed over and the oldest four are lost.
    constexpr int UNKEPT = static_cast<int>(NetworkManagerImpl::MAX_UNKEPT_WAITING) + 4;
    const Testing::LogCapture log;
    const Fault held = Fault::stall();
    service.script("unkept", held);
    connect(Phone::Network::NONE);
    const TaskPtr parked = submit("ok");
    EXPECT_EQ(ending(parked), STATUS_NO_CONNECTIVITY);
    std::vector<int> firstEndings;
    for (int i = 0; i < UNKEPT; ++i) {
        TaskPtr unkept = make("unkept");
        // A raw pointer, since a shared one would make this a kept task. The list is copied out
        // because the task may be gone once it is dropped.
        if (i == 0)
            unkept->whenFinished = [&firstEndings, task = unkept.get()] { firstEndings = task->endings; };
        manager.submit(std::move(unkept));
    }
    EXPECT_TRUE(log.contains("dropped the oldest of 17 tasks waiting for a network"));
    EXPECT_TRUE(runUntil([&] { return !firstEndings.empty(); }));
    EXPECT_THAT(firstEndings, ElementsAre(STATUS_NO_CONNECTIVITY));
    // Tasks that the test itself holds do not count towards the limit: this one and parked, the
    // oldest of them, both go out later.
    const TaskPtr kept = submit("ok");
    EXPECT_EQ(ending(kept), STATUS_NO_CONNECTIVITY);

    connect(Phone::Network::MOBILE);
    EXPECT_EQ(ending(kept, 1), 200);
    EXPECT_EQ(ending(parked, 1), 200);
    for (int sent = 1; sent <= static_cast<int>(NetworkManagerImpl::MAX_UNKEPT_WAITING); ++sent) {
        // One request is out at a time: a minute brings no second, and only releasing its reply
        // lets the next go. After the sixteenth none follows.
        ASSERT_TRUE(runUntil([&] { return held.waiting() == 1 && service.requestCount("unkept") == sent; }));
        advance(1min);
        EXPECT_EQ(std::pair(held.waiting(), service.requestCount("unkept")), std::pair(1, sent));
        held.releaseOne();
    }
    runUntilIdle();
    advance(1min);
    EXPECT_EQ(service.requestCount("unkept"), static_cast<int>(NetworkManagerImpl::MAX_UNKEPT_WAITING));
}

TEST_F(NetworkManagerTest, ParkedWorkThatWaitsForItsRetryLetsTheNextGoOut)
{
    using Policy = NetworkTaskBasicRetryPolicy;
    service.answer("busy", "sorry", 503);
    connect(Phone::Network::NONE);
    const TaskPtr failing = make("busy");
    // This task fails for as long as the test runs. If it kept its turn between attempts, the one
    // behind it would not go out at all, so it has to give the turn up while it waits for its
    // retry.
    manager.submit(failing, vboost::make_shared<Policy>(Policy::DEFAULT_DELAY_MS, Policy::ENDLESS_RETRIES));
    EXPECT_EQ(ending(failing), STATUS_NO_CONNECTIVITY);
    manager.submit(make("ok"));

    connect(Phone::Network::MOBILE);
    for (int minute = 0; minute < 5; ++minute) {
        runUntilIdle();
        advance(1min);
    }
    EXPECT_EQ(service.requestCount("ok"), 1);
    EXPECT_GE(failing->attempts, 4);
}

TEST(RetryPolicy, AServerSetsRetriesWithoutEndByMinusOneAndAtMostAnHoursWorth)
{
    using Policy = NetworkTaskBasicRetryPolicy;
    // Only -1 means without end; other negative numbers give no retries, and larger counts are cut
    // to 3600.
    for (const auto& [served, count] : std::map<int, int>{
             {-1, Policy::ENDLESS_RETRIES}, {-2, 0}, {0, 0}, {7, 7}, {3600, 3600}, {3601, 3600}, {INT_MAX, 3600}})
        EXPECT_EQ(Policy::retriesFromServer(served), count) << served;
}

TEST(RetryPolicy, RetriesOnlyWhatMayPass)
{
    // Four of the statuses are to be retried although this policy allows two retries, so asking
    // does not use them up. The cases stand on both sides of 200, 408 and 500.
    NetworkTaskBasicRetryPolicy policy(1000, 2);
    NetworkTaskBasicRetryPolicy once(1000, NetworkTaskBasicRetryPolicy::NO_RETRIES);
    for (const auto& [status, retried] : std::map<int, bool>{{STATUS_NO_CONNECTIVITY, false},
                                                             {-3, true},
                                                             {HttpConnection::STATUS_BODY_TOO_LARGE, false},
                                                             {0, false},
                                                             {199, true},
                                                             {200, false},
                                                             {407, false},
                                                             {408, true},
                                                             {499, false},
                                                             {500, true}}) {
        policy.onStatusCodeRecieved(status);
        once.onStatusCodeRecieved(status);
        EXPECT_EQ(policy.isNeedRetry(), retried) << status;
        EXPECT_FALSE(once.isNeedRetry());
    }
}

TEST_F(NetworkManagerTest, ABodyBeyondItsCapFailsTheAttemptAndIsNotKept)
{
    // 204 800 bytes. A reply of just that size is accepted, and one byte more is refused, which
    // gives the 204801 in the log line.
    constexpr std::size_t CAP_BYTES = 200 * 1024;
    service.script("endless", Fault::endlessBody());
    service.answer("announced", std::string(CAP_BYTES + 1, 'x'));
    service.answer("fits", std::string(CAP_BYTES, 'x'));
    const Testing::LogCapture log;
    for (const bool byParts : {false, true}) {
        for (const std::string path : {"endless", "announced", "fits"}) {
            const TaskPtr task = make(path);
            task->cap = {"capped reply", CAP_BYTES};
            task->byParts = byParts;
            manager.submit(
                task, vboost::make_shared<NetworkTaskBasicRetryPolicy>(1000, NetworkTaskBasicRetryPolicy::NO_RETRIES));
            const bool fits = path == "fits";
            EXPECT_EQ(ending(task), fits ? HTTP_OK : HttpConnection::STATUS_BODY_TOO_LARGE) << path << byParts;
            // Pieces that came before the cap was passed have been handed out already.
            if (fits)
                EXPECT_EQ(task->body.size(), CAP_BYTES) << byParts;
            else
                EXPECT_LE(task->body.size(), byParts ? CAP_BYTES : 0) << path << byParts;
            runUntilIdle();
        }
    }
    EXPECT_TRUE(log.contains("SizeCap::admits()[capped reply of 204801 bytes"));
}

TEST_F(NetworkManagerTest, AReplyBeyondItsCapIsNotAskedForAgainByATaskThatRetriesWithoutEnd)
{
    constexpr std::size_t CAP_BYTES = 200 * 1024;
    service.script("endless", Fault::endlessBody());
    service.answer("announced", std::string(CAP_BYTES + 1, 'x'));
    for (const std::string path : {"endless", "announced"}) {
        const TaskPtr task = make(path);
        task->cap = {"capped reply", CAP_BYTES};
        // An endless policy retries a 503 for good, but this status ends it at the first attempt:
        // asking again would only fetch the same large reply.
        manager.submit(
            task, vboost::make_shared<NetworkTaskBasicRetryPolicy>(1000, NetworkTaskBasicRetryPolicy::ENDLESS_RETRIES));
        runUntilIdle();
        advance(1min);
        runUntilIdle();
        EXPECT_THAT(task->endings, ElementsAre(HttpConnection::STATUS_BODY_TOO_LARGE)) << path;
        EXPECT_EQ(std::pair(task->retries, service.requestCount(path)), std::pair(0, 1)) << path;
    }
}

TEST_F(NetworkManagerTest, ARetriedUploadStartsAgainFromItsFirstByte)
{
    // The first request gets 500 and the next one 404. The body is written in pieces after
    // submission, so the pieces must be kept for a later attempt; if sending used them up, the
    // second request would lack the text.
    service.script("upload", Fault::status(500), 1);
    const TaskPtr task = make("upload");
    task->streamed = true;
    manager.submit(task);
    task->getWriter()->write("one ", 4);
    task->getWriter()->write("two", 3);
    task->getWriter()->close();
    runUntilIdle();
    advance(1s);

    EXPECT_EQ(ending(task), 404);
    EXPECT_EQ(service.requests("upload").at(0).body, "one two");
    EXPECT_EQ(service.requests("upload").at(1).body, "one two");
}

TEST_F(NetworkManagerTest, TheTimeLimitEndsATaskAtAnyStageAndFreesItsSlot)
{
    const auto limited = [] { return vboost::make_shared<NetworkTaskBasicRetryPolicy>(1000, 1, true); };
    const TaskPtr running = make("slow");
    const TaskPtr heldBack = make("ok");
    // A task that is not ready gets no slot, so its limit has to run from submission and not from
    // the start of an attempt.
    heldBack->ready = false;
    manager.submit(running, limited());
    manager.submit(heldBack, limited());

    advance(31s - 1ms);
    EXPECT_THAT(running->endings, ElementsAre());
    advance(1ms);
    EXPECT_THAT(running->endings, ElementsAre(STATUS_TASK_TIMED_OUT));
    EXPECT_THAT(heldBack->endings, ElementsAre(STATUS_TASK_TIMED_OUT));
    EXPECT_EQ(manager.getNetworkErrorStatus(), NetworkManager::NETWORK_ERROR);

    heldBack->ready = true;
    EXPECT_EQ(ending(submit("ok")), 200);
    EXPECT_EQ(heldBack->attempts, 0);
    // Five are handed over to show that four slots are free; a slot still held by the timed-out
    // task would leave three.
    EXPECT_EQ(started(submitSlow(5)), 4);
}

TEST_F(NetworkManagerTest, AHeldBackTaskIsAskedAgainOnlyAfterACompletion)
{
    const TaskPtr task = make("ok");
    task->ready = false;
    manager.submit(task);
    task->ready = true;
    advance(1h);
    EXPECT_EQ(task->attempts, 0);

    // The end of another task, even with 404, makes the manager ask the held-back one again.
    submit("missing");
    EXPECT_EQ(ending(task), 200);
    EXPECT_EQ(task->body, "fine");
}

TEST_F(NetworkManagerTest, TrafficStopsWithoutANetworkAndReturnsWithIt)
{
    connect(Phone::Network::NONE);
    const TaskPtr stillWanted = submit("ok");
    NetworkTaskHolder holder;
    auto givenUp = make("given-up");
    // Once told, the holder is no longer working on this task, which is then not sent when the
    // network returns. The forgotten one has no holder to give it up and is still sent once.
    givenUp->whenFinished = [&] { holder.onFinished(); };
    holder.submit(std::move(givenUp));
    bool forgottenFailed = false;
    auto forgotten = make("forgotten");
    forgotten->whenFinished = [&] { forgottenFailed = true; };
    manager.submit(std::move(forgotten));
    EXPECT_EQ(ending(stillWanted), STATUS_NO_CONNECTIVITY);
    // An attempt made without a network that tells its end only after the network is back turns offline mode on
    // again, and the manager looks at the network again a second later, which the stopped clock never reaches.
    ASSERT_TRUE(runUntil([&] { return !holder.isWorking() && forgottenFailed; }));

    const TaskPtr heldBack = submit("ok");
    EXPECT_EQ(ending(heldBack), STATUS_NO_CONNECTIVITY);
    advance(1h);
    // Offline mode was already on, so this task was ended without an attempt, and time alone does
    // not start one.
    EXPECT_EQ(heldBack->attempts, 0);

    connect(Phone::Network::MOBILE);
    EXPECT_EQ(ending(stillWanted, 1), 200);
    EXPECT_EQ(ending(heldBack, 1), 200);
    runUntilIdle();
    EXPECT_EQ(service.requestCount("given-up"), 0);

    // The service counts a request when it comes, before its reply is back and its slot free.
    ASSERT_TRUE(runUntil([&] {
        return service.requestCount("forgotten") == 1 &&
               manager.getNetworkActivityStatus() == NetworkManager::NETWORK_IDLE;
    }));
    EXPECT_EQ(started(submitSlow(5)), 4);
}

TEST_F(NetworkManagerTest, WithoutANetworkEveryTaskEndsAtOnceAfterAnExchangeWasCut)
{
    // A route's request: the first of the top priority, with one attempt under a time limit of 31 s.
    const auto timedAttempt = [] { return vboost::make_shared<NetworkTaskBasicRetryPolicy>(1000, 1, true); };
    const TaskPtr cut = submit("slow", PRIORITY_TOP);
    ASSERT_TRUE(runUntil([&] { return stall.waiting() == 1; }));
    connect(Phone::Network::NONE);
    EXPECT_EQ(ending(cut), STATUS_NO_CONNECTIVITY);
    ASSERT_EQ(manager.getOfflineModeStatus(), NetworkManager::OFFLINE_MODE_ON);

    const TaskPtr ready = make("ok", PRIORITY_TOP);
    const TaskPtr unready = make("ok", PRIORITY_TOP);
    unready->ready = false;
    for (const TaskPtr& task : {ready, unready}) {
        manager.submit(task, timedAttempt());
        EXPECT_EQ(ending(task), STATUS_NO_CONNECTIVITY) << task->ready;
    }
    const TaskPtr cancelled = make("ok");
    manager.submit(cancelled);
    manager.cancel(cancelled);
    // Longer than the time limit of 31 s: a task that has ended for lack of a network must not end
    // again by timing out.
    advance(1min);
    EXPECT_THAT(ready->endings, ElementsAre(STATUS_NO_CONNECTIVITY));
    EXPECT_THAT(unready->endings, ElementsAre(STATUS_NO_CONNECTIVITY));
    EXPECT_THAT(cancelled->endings, ElementsAre());

    // Each still goes out when the network is back, as one whose attempt found no network does.
    unready->ready = true;
    connect(Phone::Network::WIFI);
    EXPECT_EQ(ending(ready, 1), 200);
    EXPECT_EQ(ending(unready, 1), 200);
    stall.release();
    runUntilIdle();
    EXPECT_EQ(cancelled->attempts, 0);
}

TEST_F(NetworkManagerTest, OfflineModeAlsoEndsWhenTheReturnOfTheNetworkWasNotSeen)
{
    connect(Phone::Network::NONE);
    const TaskPtr early = make("ok");
    // Brings the network back from inside the report of its loss, before the manager has settled
    // into offline mode. The return is therefore not seen as the end of that mode, and a check a
    // second later has to find it.
    early->whenFinished = [&] { connect(Phone::Network::WIFI); };
    manager.submit(early);
    EXPECT_EQ(ending(early), STATUS_NO_CONNECTIVITY);
    ASSERT_EQ(manager.getOfflineModeStatus(), NetworkManager::OFFLINE_MODE_ON);
    // Offline mode with the network back: a task handed over now has nothing to fail of, and waits for the end of it.
    const TaskPtr meanwhile = submit("ok");
    runPending();
    EXPECT_THAT(meanwhile->endings, ElementsAre());
    advance(1s);
    EXPECT_EQ(ending(early, 1), 200);
    EXPECT_EQ(ending(meanwhile), 200);
    runUntilIdle();
    EXPECT_THAT(meanwhile->endings, ElementsAre(200));

    connect(Phone::Network::NONE);
    const TaskPtr duringPause = submit("ok");
    EXPECT_EQ(ending(duringPause), STATUS_NO_CONNECTIVITY);
    // The network returns while the app is paused, so the manager has to look at it again on
    // resuming.
    pause();
    connect(Phone::Network::WIFI);
    resume();
    EXPECT_EQ(ending(duringPause, 1), 200);
}

TEST_F(NetworkManagerTest, ARetryWithoutANetworkWaitsForOneAndMayCancelAnother)
{
    std::vector<std::string> calls;
    connect(Phone::Network::NONE);
    NetworkTaskBasicRetryPolicy first(1000, 5);
    // Optional, so that the first callback can destroy it while its retry still waits. The
    // destruction must cancel that retry even though the waiting ones are just being called.
    std::optional<NetworkTaskBasicRetryPolicy> second(std::in_place, 1000, 5);
    first.performRetry([&] {
        calls.emplace_back("first");
        second.reset();
    });
    second->performRetry([&] { calls.emplace_back("second"); });
    advance(1h);
    EXPECT_THAT(calls, ElementsAre());

    connect(Phone::Network::WIFI);
    EXPECT_THAT(calls, ElementsAre("first"));
}

TEST_F(NetworkManagerTest, ARetryThatWaitedForTheNetworkGoesOnOnItsOwnThread)
{
    connect(Phone::Network::NONE);
    struct Submitter {
        static void* run(void* argument)
        {
            auto& self = *static_cast<Submitter*>(argument);
            NetworkTaskBasicRetryPolicy policy(1000, 5);
            policy.performRetry([&] { self.retriedOn = kdThreadSelf(); });
            // Set only after the retry has been registered, since the test restores the network as
            // soon as it sees this. The thread must pump its own events for the retry to run on
            // it, and the loop keeps policy alive meanwhile.
            for (self.waiting = true; self.waiting; std::this_thread::yield())
                kdPumpEvents();
            return nullptr;
        }

        std::atomic<bool> waiting = false;
        std::atomic<KDThread*> retriedOn = nullptr;
    } submitter;
    KDThread* thread = kdThreadCreate(nullptr, &Submitter::run, &submitter);
    ASSERT_TRUE(runUntil([&] { return submitter.waiting.load(); }));

    connect(Phone::Network::WIFI);
    EXPECT_TRUE(runUntil([&] { return submitter.retriedOn != nullptr; }));
    EXPECT_EQ(submitter.retriedOn, thread);
    // Ends the loop. The join has to follow, because the thread uses submitter, a local of this
    // test.
    submitter.waiting = false;
    kdThreadJoin(thread, nullptr);
}

TEST_F(NetworkManagerTest, APolicyThatOutlivesItsSubmissionStartsNoAttempt)
{
    service.answer("busy", "", 503);
    const TaskPtr task = make("busy");
    const auto policy = vboost::make_shared<NetworkTaskBasicRetryPolicy>(1000, 5, true);
    manager.submit(task, policy);
    // The first attempt has failed now, and a retry after 1 s and a time limit lie ahead. The test
    // still holds the policy, so cancelling the task has to stop both without the policy being
    // destroyed.
    runUntilIdle();
    manager.cancel(task);
    advance(1h);
    EXPECT_EQ(std::pair(task->attempts, task->retries), std::pair(1, 0));
    EXPECT_THAT(task->endings, ElementsAre());
}

TEST_F(NetworkManagerTest, SubscribersHearEachChangeOfOfflineModeAndOfTheErrorFlagOnce)
{
    struct Subscriber {
        void onOffline(NetworkManager::OfflineModeStatus status) { heard.emplace_back(status ? "offline" : "online"); }
        void onError(NetworkManager::NetworkErrorStatus status) { heard.emplace_back(status ? "error" : "ok"); }
        std::vector<std::string> heard;
    } subscriber;
    manager.addOfflineModeStatusCallback(vboost::bind<&Subscriber::onOffline>(&subscriber));
    manager.addNetworkErrorStatusCallback(vboost::bind<&Subscriber::onError>(&subscriber));

    connect(Phone::Network::NONE);
    const std::array tasks = {submit("ok"), submit("ok")};
    for (const TaskPtr& task : tasks)
        EXPECT_EQ(ending(task), STATUS_NO_CONNECTIVITY);
    connect(Phone::Network::WIFI);
    for (const TaskPtr& task : tasks)
        EXPECT_EQ(ending(task, 1), 200);

    // The callback is found by comparing it with an equally bound one, so the same method and
    // object must be given. It has to go before subscriber, a local, does.
    manager.removeOfflineModeStatusCallback(vboost::bind<&Subscriber::onOffline>(&subscriber));
    manager.removeNetworkErrorStatusCallback(vboost::bind<&Subscriber::onError>(&subscriber));
    EXPECT_THAT(subscriber.heard, ElementsAre("offline", "error", "online", "ok"));
}

TEST_F(NetworkManagerTest, SubscribersHearOnlyTheFirstStartAndTheLastEnd)
{
    struct Subscriber {
        void onActivity(NetworkManager::NetworkActivityStatus status) { heard.push_back(status); }
        std::vector<int> heard;
    } subscriber;
    manager.addNetworkActivityStatusCallback(vboost::bind<&Subscriber::onActivity>(&subscriber));
    // The second task is handed over before the first can finish, so the activity changes just
    // twice, to busy and back to idle.
    submit("ok");
    submit("ok");
    runUntilIdle();
    manager.removeNetworkActivityStatusCallback(vboost::bind<&Subscriber::onActivity>(&subscriber));
    EXPECT_THAT(subscriber.heard, ElementsAre(NetworkManager::NETWORK_BUSY, NetworkManager::NETWORK_IDLE));
}

TEST_F(NetworkManagerTest, ACancelFromAnotherThreadSilencesTheTaskAndFreesItsSlot)
{
    const auto tasks = submitSlow(6);
    std::jthread([&] {
        const Jni::ThreadAttachment attachment;
        // The first four tasks run and the last two wait. The waiting one is cancelled first, so
        // that the slot of tasks[0] goes to tasks[5].
        manager.cancel(tasks[4]);
        manager.cancel(tasks[0]);
    }).join();
    runPending();
    EXPECT_EQ(std::pair(tasks[4]->attempts, tasks[5]->attempts), std::pair(0, 1));

    stall.release();
    runUntilIdle();
    EXPECT_THAT(tasks[0]->endings, ElementsAre());
}

TEST_F(NetworkManagerTest, HoldersThatOutliveTheManagerDoNotBringItBack)
{
    std::list<NetworkTaskHolder> holders(6);
    for (NetworkTaskHolder& holder : holders)
        holder.submit(make("slow"));
    stop();
    // The holders go after the manager, and whatever they still do with their tasks must not
    // create a new one. Six of them cover running tasks as well as waiting ones.
    holders.clear();
    EXPECT_EQ(NetworkManager::existingInstance(), nullptr);
}

} // namespace
} // namespace Network
