/*
 * Checks in what order a task manager's worker runs tasks, and when their completions reach the
 * thread that created the manager. Tasks append a letter to one string on the worker and to
 * another in the completion, so comparing the two shows what ran and what was reported. A gate
 * task occupies the worker while a test queues work or cancels it, which makes the order
 * independent of timing. Completions are delivered when the test thread pumps its events or waits
 * for a task, so a test can act between the run and its completion.
 */
#include "common/src/tasking/TaskManager.h"

#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskHolder.h"
#include "pal/core/Event.h"
#include "tests/support/HostTest.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>

namespace {

using namespace Tasking;

// Linux lists the threads of a process in this directory by kernel id, so the argument must come
// from gettid on the thread in question. The entry disappears when the thread ends.
bool isRunning(pid_t thread)
{
    return std::filesystem::exists("/proc/self/task/" + std::to_string(thread));
}

/// Holds the worker until it is opened.
struct Gate : Task {
    void runTask() override
    {
        entered.count_down();
        opened.wait();
    }

    void onTaskCompleted() override { completed = true; }

    std::latch entered{1};
    std::latch opened{1};
    bool completed = false;
};

struct Tasks : Testing::HostTest {
    // Members die in reverse order, which would destroy the strings before the manager. Resetting
    // it here ends its use of them while they still exist.
    ~Tasks() override { manager.reset(); }

    // The strings have no lock: the worker writes ran and the main thread writes completed. Read
    // ran only after something, such as drain, has shown that the worker is done with it.
    Task::SharedPtr named(char name)
    {
        return makeTask(
            [this, name] {
                EXPECT_NE(std::this_thread::get_id(), mainThread);
                ran += name;
                return name;
            },
            [this](char result) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                completed += result;
            });
    }

    static vboost::shared_ptr<Gate> block(TaskManager& worker)
    {
        auto gate = vboost::make_shared<Gate>();
        worker.schedule(gate, PRIORITY_URGENT);
        // Once the gate is entered the worker is busy, and whatever is scheduled from now on stays
        // queued until the caller opens the gate.
        gate->entered.wait();
        return gate;
    }

    /// Returns once everything above the priority has run and completed.
    void drain(TaskManager& worker, int priority = PRIORITY_BACKGROUND)
    {
        bool done = false;
        // Tasks of equal priority run by age, so those scheduled earlier at this same priority
        // have run as well.
        worker.schedule(makeTask([] {}, [&done] { done = true; }), priority);
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    const std::thread::id mainThread = std::this_thread::get_id();
    TaskManager::SharedPtr manager = TaskManager::create();
    std::string ran;
    std::string completed;
};

TEST_F(Tasks, RunByPriorityThenAgeAndCompleteOnTheCreatingThread)
{
    const auto gate = block(*manager);
    manager->schedule(named('d'), PRIORITY_NORMAL);
    manager->schedule(named('a'), PRIORITY_URGENT);
    // Scheduling from another thread changes neither the order nor the place of completion: named
    // still expects the main thread there.
    std::thread([this] {
        manager->schedule(named('c'), PRIORITY_HIGH);
        manager->schedule(named('b'), PRIORITY_URGENT);
    }).join();
    gate->opened.count_down();

    drain(*manager);
    EXPECT_EQ(ran, "abcd");
    EXPECT_EQ(completed, "abcd");
}

TEST_F(Tasks, CompletionsOfTasksThatFinishedTogetherRunTogether)
{
    const Pal::EventSubscription other(KD_EVENT_USER, &ran, [this](const KDEvent&) { completed += 'x'; });
    std::latch secondPending{1};
    // This thread handles no events until runPending. By then the completion of a was due first,
    // the event x was posted next, and b finished last. The result is abx because the completions
    // of a and b are delivered together; one event for each would give axb.
    manager->schedule(named('a'), PRIORITY_URGENT);
    manager->schedule(makeTask(
                          [&] {
                              other.post();
                              return 'b';
                          },
                          [this](char name) { completed += name; }),
                      PRIORITY_URGENT);
    manager->schedule(makeTask([&] { secondPending.count_down(); }, [] {}), PRIORITY_URGENT);
    // There is one worker, so the start of the third task proves that b has finished.
    secondPending.wait();
    runPending();
    EXPECT_EQ(completed, "abx");
}

TEST_F(Tasks, CancellingAtAnyStagePreventsTheCompletion)
{
    const auto finished = named('f');
    const auto queued = named('q');
    manager->schedule(finished, PRIORITY_URGENT);
    // The gate was queued behind f at the same priority, so f has already run when this returns,
    // but its completion still waits for this thread.
    auto running = block(*manager);
    manager->schedule(queued, PRIORITY_URGENT);

    // Covers a task that has run, one not yet started, one that is running, and a null pointer,
    // which cancel must accept.
    for (const Task::SharedPtr& task : {finished, queued, Task::SharedPtr(running), Task::SharedPtr()})
        manager->cancel(task);
    running->opened.count_down();
    drain(*manager);

    EXPECT_EQ(ran, "f");
    EXPECT_EQ(completed, "");
    EXPECT_FALSE(running->completed);
    // The manager must have let go of the cancelled task, leaving this pointer as its sole owner.
    EXPECT_EQ(running.use_count(), 1);
}

TEST_F(Tasks, WaitingDeliversTheCompletionOnceAndMayNest)
{
    const auto inner = named('i');
    const auto outer = makeTask([] {},
                                [&] {
                                    manager->schedule(inner, PRIORITY_NORMAL);
                                    // This wait runs inside the completion that the outer wait is
                                    // delivering. The drain below shows that the inner completion
                                    // does not come a second time.
                                    manager->wait(inner, true);
                                });
    manager->schedule(outer, PRIORITY_NORMAL);
    manager->wait(outer, true);
    EXPECT_EQ(completed, "i");

    drain(*manager);
    EXPECT_EQ(completed, "i");
}

TEST_F(Tasks, EveryWaiterWakesWhenItsTaskIsCancelled)
{
    const auto running = block(*manager);
    const auto queued = named('q');
    manager->schedule(queued, PRIORITY_NORMAL);
    {
        // The waits may begin before or after the cancellation, and they must end either way. The
        // block is left only when both threads have joined.
        const std::jthread first([&] { manager->wait(running, true); });
        const std::jthread second([&] { manager->wait(running, true); });
        std::thread third([&] { manager->wait(queued, true); });
        manager->cancel(queued);
        third.join();
        // Cancelled while the gate still holds it, the task cannot have completed beforehand.
        manager->cancel(running);
        running->opened.count_down();
    }
    EXPECT_FALSE(running->completed);
}

TEST_F(Tasks, LowPriorityModeHoldsBackNormalTasksUnlessOneIsAwaited)
{
    manager->enableLowProirityMode();
    const auto awaited = named('w');
    manager->schedule(awaited, PRIORITY_NORMAL);
    manager->schedule(named('l'), PRIORITY_NORMAL);
    manager->schedule(named('h'), PRIORITY_HIGH);
    // Draining at the default background priority would not return here, since this mode holds
    // back such tasks too.
    drain(*manager, PRIORITY_HIGH);
    EXPECT_EQ(ran, "h");

    // Waiting lets through the awaited task alone: l, of the same priority, stays queued until the
    // mode is switched off.
    manager->wait(awaited, true);
    drain(*manager, PRIORITY_HIGH);
    EXPECT_EQ(ran, "hw");

    manager->disableLowPriorityMode();
    ASSERT_TRUE(runUntil([&] { return completed == "hwl"; }));
}

TEST_F(Tasks, ACompletionMayDestroyTheManagerWhichDropsTheRest)
{
    // Keeps q from starting before the manager is destroyed.
    manager->enableLowProirityMode();
    manager->schedule(makeTask([] {}, [this] { manager.reset(); }), PRIORITY_URGENT);
    manager->schedule(named('f'), PRIORITY_URGENT);
    manager->schedule(named('q'), PRIORITY_NORMAL);
    // When the gate is entered, both urgent tasks have run and their completions are pending. The
    // first completion destroys the manager, so that of f is dropped.
    block(*manager)->opened.count_down();
    const TaskManager* shared = TaskManager::getInstance();

    ASSERT_TRUE(runUntil([&] { return !manager; }));
    runPending();
    EXPECT_EQ(ran, "f");
    EXPECT_EQ(completed, "");
    EXPECT_EQ(TaskManager::existingInstance(), shared);
}

TEST_F(Tasks, AHolderCancelsOrAwaitsItsTaskWhenItDies)
{
    TaskManager& shared = *TaskManager::getInstance();
    shared.enableLowProirityMode();
    // Each holder is a temporary that dies at the end of its statement. The first cancels c while
    // it is still queued; the second waits until w has run, but its completion is not delivered.
    TaskHolder(true).submit(named('c'));
    TaskHolder(false).submit(named('w'));
    EXPECT_EQ(ran, "w");

    shared.disableLowPriorityMode();
    drain(shared);
    EXPECT_EQ(ran, "w");
    EXPECT_EQ(completed, "");
}

/// As an offline map manager's workers do when Java never closes it: the Java VM could not exit while they ran.
TEST_F(Tasks, ThePlatformsShutdownEndsTheWorkerOfAManagerThatOutlivesTheEngine)
{
    std::atomic<pid_t> worker = 0;
    manager->schedule(makeTask([&] { worker = gettid(); }, [] {}), PRIORITY_NORMAL);
    drain(*manager);
    ASSERT_TRUE(isRunning(worker));

    stop();
    EXPECT_FALSE(isRunning(worker));
    // After the shutdown a manager still accepts tasks and can be destroyed, but nothing runs any
    // more.
    manager->schedule(named('x'), PRIORITY_URGENT);
    manager.reset();
    EXPECT_EQ(ran, "");
}

/// What is closed after the shutdown may still wait for its work: that work will never run, and the wait ends at once.
TEST_F(Tasks, AWaitForATaskLeftQueuedAtTheShutdownEnds)
{
    // Makes sure that q is still in the queue when the shutdown comes.
    manager->enableLowProirityMode();
    const Task::SharedPtr queued = named('q');
    manager->schedule(queued, PRIORITY_NORMAL);

    stop();
    manager->wait(queued, true);
    EXPECT_EQ(ran, "");
    EXPECT_EQ(completed, "");
}

} // namespace
