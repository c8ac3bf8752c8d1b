/*
 * Checks on which thread and in which order queued calls run, and what becomes of them when their
 * receiver goes away. Nothing queued runs until the test lets the host's loop turn.
 */
#include "common/src/util/ThreadCallback.h"

#include "tests/support/HostTest.h"

#include <memory>
#include <optional>
#include <thread>

namespace {

using ThreadCallbacks = Testing::HostTest;

TEST_F(ThreadCallbacks, CallsFromAnotherThreadRunInOrderOnTheBoundOne)
{
    Util::ThreadCallback receiver;
    std::string calls;
    const auto call = [&](char name) {
        // The id is taken when the callback is made, which is on the test's thread even for those
        // handed over from another.
        return [&calls, name, bound = std::this_thread::get_id()] {
            EXPECT_EQ(std::this_thread::get_id(), bound);
            calls += name;
        };
    };
    std::thread([&, a = call('a'), b = call('b')] {
        receiver.asyncPerformIfDifferentThread(a);
        // An empty function in the queue must not disturb its neighbours.
        receiver.asyncPerformIfDifferentThread({});
        receiver.asyncPerformIfDifferentThread(b);
    }).join();
    receiver.post(call('c'));
    // On the bound thread the call runs at once, ahead of the three already waiting.
    receiver.asyncPerformIfDifferentThread(call('!'));
    EXPECT_EQ(calls, "!");

    ASSERT_TRUE(runUntil([&] { return calls.size() == 4; }));
    EXPECT_EQ(calls, "!abc");
}

TEST_F(ThreadCallbacks, QueuedCallsDieWithTheirReceiverAndMissItsSuccessor)
{
    const auto context = std::make_shared<int>(0);
    std::optional<Util::ThreadCallback> receiver(std::in_place);
    receiver->post([context] { ++*context; });
    // The successor takes the same storage, so an address alone could not tell the two apart.
    receiver.emplace();
    EXPECT_EQ(context.use_count(), 1);

    // The receiver is destroyed from inside its own call, and the next one in the queue must be
    // dropped.
    receiver->post([&] { receiver.reset(); });
    receiver->post([context] { ++*context; });
    runPending();
    EXPECT_FALSE(receiver);
    EXPECT_EQ(*context, 0);
    EXPECT_EQ(context.use_count(), 1);
}

} // namespace
