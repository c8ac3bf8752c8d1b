/*
 * Checks how a dispatcher shares input among its clients. Clients are asked in list order, and the
 * one that accepts a press gets the moves and the release that follow. If it gives up the pointer
 * midway, the last client may take over, and is then sent a press of its own first. Two recording
 * clients whose answers the tests can change stand for the real ones.
 */
#include "common/src/view/ClickableDispatcher.h"

#include "pal/core/EventData.h"

#include <gmock/gmock.h>

namespace {

using Point = Clickable::Point;
using testing::ElementsAre;
using testing::IsEmpty;

struct Recorder : Clickable {
    // Each point hits both clients, so only their answers decide who gets the input.
    bool checkIntersection(const Point&) override { return true; }
    [[nodiscard]] bool isPointerHeld() const override { return holds; }
    bool onPointerPressed(const Point& point) override { return record("press", point); }
    // Moves carry the distance since the previous event, not a position.
    bool onPointerMoved(const Point& delta) override { return record("move", delta); }
    bool onPointerReleased(const Point& point) override { return record("release", point); }
    bool onKey(int, const Point& point) override { return record("key", point); }
    bool onGestureEvent(const KDEventGestureVRL& tap) override { return record("tap", {tap.tap.x, tap.tap.y}); }

    bool record(const std::string& what, const Point& point)
    {
        calls.push_back(what + " " + std::to_string(point.x) + "," + std::to_string(point.y));
        return accepts;
    }

    bool accepts = true;
    bool holds = true;
    std::vector<std::string> calls;
};

struct TwoClients : ClickableDispatcher {
    explicit TwoClients(bool passToLastClient) : ClickableDispatcher(passToLastClient) {}

    void paint() override {}
    void setSize(const Point&) override {}
    // The order matters: the first is asked before the last, and the last is the one that takes
    // over.
    std::vector<Client> getClickableClientsList() override { return {first, last}; }

    vboost::shared_ptr<Recorder> first = vboost::make_shared<Recorder>();
    vboost::shared_ptr<Recorder> last = vboost::make_shared<Recorder>();
};

TEST(ClickableDispatcher, TheFirstClientThatAcceptsAPressHoldsThePointerUntilItsRelease)
{
    TwoClients map(true);
    map.first->accepts = false;
    EXPECT_TRUE(map.onPointerPressed({1, 2}));
    // The first client would accept now, but the pointer already belongs to the last.
    map.first->accepts = true;
    EXPECT_TRUE(map.onPointerMoved({3, 4}));
    // Keys do not follow the pointer: they are offered in list order, so the first client gets
    // this one.
    EXPECT_TRUE(map.onKey(0, {9, 9}));
    EXPECT_TRUE(map.onPointerReleased({4, 6}));
    // After the release nobody holds the pointer, so moving and cancelling both report false.
    EXPECT_FALSE(map.onPointerMoved({1, 1}));
    EXPECT_FALSE(map.onPointerCancelled({1, 1}));

    EXPECT_THAT(map.first->calls, ElementsAre("press 1,2", "key 9,9"));
    EXPECT_THAT(map.last->calls, ElementsAre("press 1,2", "move 3,4", "release 4,6"));
}

TEST(ClickableDispatcher, ADragThatIsGivenUpGoesOnWithTheLastClientIfAllowed)
{
    for (const bool passOn : {true, false}) {
        TwoClients map(passOn);
        map.onPointerPressed({10, 20});
        map.onPointerMoved({1, 1});
        // From here on the first client no longer claims the drag.
        map.first->holds = false;
        map.onPointerMoved({2, 2});
        EXPECT_EQ(map.onPointerMoved({3, 3}), passOn);
        if (passOn)
            EXPECT_THAT(map.last->calls, ElementsAre("press 13,23", "move 3,3"));
        else
            EXPECT_THAT(map.last->calls, IsEmpty());
    }
}

TEST(ClickableDispatcher, AGestureThatIsGivenUpIsRepeatedToTheLastClient)
{
    TwoClients map(true);
    map.onPointerPressed({10, 20});
    map.first->holds = map.last->holds = false;
    EXPECT_TRUE(map.onGestureEvent({.kind = KD_GESTURE_TAP_VRL, .tap = {5, 6}}));
    // The tap alone would reach a client that saw no press, so the press is repeated at its
    // original point before it.
    EXPECT_THAT(map.last->calls, ElementsAre("press 10,20", "tap 5,6"));
    // The last client does not hold on either, so the pointer ends up free.
    EXPECT_FALSE(map.isPointerHeld());
}

} // namespace
