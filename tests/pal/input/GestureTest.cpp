/*
 * Feeds finger positions to a Java surface view and checks the gesture events that come back
 * through the native event queue. The clock is stopped, and touch() moves it forward before each
 * call, so speeds and tap lengths are exact. Events wait until take() or takeGestures() runs the
 * queue, which also empties the record for the next check. Positions are smoothed by averaging the
 * last two samples, and most expected numbers below follow from that.
 */
#include "pal/core/Event.h"
#include "pal/core/Text.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;

using Places = std::vector<jfloat>;

// Turns a gesture into short text so that expectations can be compared as strings. Only the union
// member that belongs to the kind is read.
std::string describe(const KDEventGestureVRL& gesture)
{
    const auto at = [](const char* name, KDEventGestureVRL::Point point) {
        return Text::format("%s %d,%d", name, point.x, point.y);
    };
    switch (gesture.kind) {
    case KD_GESTURE_PINCH_VRL:
        return at("pinch", gesture.pinch.focus) + Text::format(" x%.2f", gesture.pinch.scale);
    case KD_GESTURE_ROTATION_VRL:
        return at("rotation", gesture.rotation.focus) +
               Text::format(" %.2f %.1f/s", gesture.rotation.angle, gesture.rotation.velocity);
    case KD_GESTURE_INCLINE_VRL:
        return Text::format("incline %g", gesture.incline);
    case KD_GESTURE_PAN_VRL:
        return at("pan", gesture.pan);
    case KD_GESTURE_FLING_VRL:
        return at("fling", gesture.fling);
    default:
        // The index is the distance from KD_GESTURE_TAP_VRL, so the names must stay in the order
        // of the enumeration: tap, long, double, two. A kind outside these four makes at() throw
        // rather than print a wrong name.
        return at(std::array{"tap", "long", "double", "two"}.at(gesture.kind - KD_GESTURE_TAP_VRL), gesture.tap);
    }
}

/// At 240 dots per inch a pan starts after 30 pixels, and a tap may stray by 60.
class GestureTest : public Testing::HostTest {
public:
    GestureTest()
    {
        stopClock();
        Testing::callHost("phone/Display", "setDpi", "(I)V", 240);
        openView(0);
    }

    ~GestureTest() override { Jni::call(view, "close", "()V"); }

    // Closes the current view before replacing it, so a test can switch gestures off through the
    // flags halfway.
    void openView(jint flags)
    {
        Jni::call(view, "close", "()V");
        view = Jni::newObject(Jni::findClass("vorlat/core/KDSurfaceView"), "(I)V", flags);
    }

    // Places holds x and y in turn for each finger, so four numbers are two fingers. The delay
    // passes before the call and is therefore the time since the previous touch.
    void touch(const char* method, const Places& places, Pal::Nanoseconds delay)
    {
        advance(delay);
        Jni::call(view, method, "([F)V", Jni::newArray(kdGetJNIEnvVRL(), places));
    }

    // The default second keeps a new touch from pairing with an earlier tap, since a double tap
    // allows a gap of only 200 ms. The 20 ms of move() and lift() enter the speeds expected below.
    void down(const Places& places, Pal::Nanoseconds delay = 1s) { touch("fingersDown", places, delay); }
    void move(const Places& places, Pal::Nanoseconds delay = 20ms) { touch("fingersMoved", places, delay); }
    void lift(const Places& places, Pal::Nanoseconds delay = 20ms) { touch("fingersLifted", places, delay); }

    std::vector<KDEventGestureVRL> takeGestures()
    {
        runPending();
        // Taking the list leaves an empty one, so each check sees only what was posted since the
        // last.
        return std::exchange(gestures_, {});
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> texts;
        for (const auto& gesture : takeGestures())
            texts.push_back(describe(gesture));
        return texts;
    }

    Jni::LocalRef<> view;

private:
    std::vector<KDEventGestureVRL> gestures_;
    // Declared after gestures_, so it is destroyed first and its callback cannot write into a
    // vector that is gone.
    Pal::EventSubscription subscription_{KD_EVENT_GESTURE_VRL, nullptr,
                                         [this](const KDEvent& event) { gestures_.push_back(event.data.gesture); }};
};

TEST_F(GestureTest, ADragTrailsTheFingerByHalfAStepAndEndsInAFling)
{
    down({100, 100});
    // The averages are 110, 130, 150, 170, 190 and 210. At 130 the way is exactly 30 pixels, which
    // is not yet enough, so the first pan covers 100 to 150 at once. Pans run against the finger,
    // the fling along it: 20 pixels in 20 ms is 1000 a second.
    for (const float x : {120, 140, 160, 180, 200, 220})
        move({x, 100});
    lift({220, 100});
    EXPECT_THAT(take(), ElementsAre("pan -50,0", "pan -20,0", "pan -20,0", "pan -20,0", "fling 1000,0"));

    down({100, 100});
    for (const float y : {300, 500, 700, 900})
        move({100, y});
    lift({100, 900});
    // 200 pixels in 20 ms would be 10000 a second, but 2000 is the most that is reported.
    EXPECT_EQ(take().back(), "fling 0,2000") << "the speed is limited";

    down({100, 100});
    move({300, 100});
    lift({300, 100}, 150ms);
    EXPECT_THAT(take(), ElementsAre("pan -100,0", "fling 0,0")) << "the finger had stopped";
}

TEST_F(GestureTest, FractionsOfAPixelAreCarriedIntoTheNextStep)
{
    down({0, 0});
    // The averages are 65, 130, 140.4, 150.8 and 161.2. The last three steps are 10.4 each: the
    // first gives 10 and carries 0.4, the second makes 10.8 and carries 0.8, the third makes 11.2
    // and gives 11.
    for (const float x : {130.F, 130.F, 150.8F, 150.8F, 171.6F})
        move({x, 0});
    EXPECT_THAT(take(), ElementsAre("pan -65,0", "pan -65,0", "pan -10,0", "pan -10,0", "pan -11,0"));
}

TEST_F(GestureTest, APinchThatIsUnderWayBlocksRotation)
{
    down({200, 150, 200, 250});
    move({200, 150, 200, 250});
    // The distance grows from 100 to 106, which averages to 103.
    move({200, 147, 200, 253});
    EXPECT_THAT(take(), IsEmpty()) << "three per cent is no pinch yet";
    // The distance is now 134, averaged with 106 to 120, hence 1.20 against the start.
    move({200, 133, 200, 267});
    // A quarter turn. Halfway between the two samples the fingers are about 94.8 apart, and 94.8 /
    // 120 is 0.79: the scale is relative to the last report, and the turn itself goes unreported.
    move({267, 200, 133, 200});
    lift({267, 200, 133, 200}, 1s);
    EXPECT_THAT(take(), ElementsAre("pinch 200,200 x1.20", "pinch 200,200 x0.79"));
}

TEST_F(GestureTest, ARotationReportsItsWholeAngleEvenWhenTheFingersSwapPlacesInTheArrays)
{
    down({200, 100, 200, 300});
    move({200, 100, 200, 300});
    move({210, 100, 190, 300});
    EXPECT_THAT(take(), IsEmpty()) << "three degrees are no rotation yet";
    // The finger at y 300 now comes first in the array. Matched by place, the averages are
    // (220,100) and (180,300), a turn of atan(40 / 200) = 0.197 from the start. Divided by 20 ms
    // that is 9.9 a second.
    move({170, 300, 230, 100});
    EXPECT_THAT(take(), ElementsAre("rotation 200,200 0.20 9.9/s"));

    constexpr jint NO_INCLINE_OR_ROTATION = 3;
    openView(NO_INCLINE_OR_ROTATION);
    down({200, 100, 200, 300});
    move({200, 100, 200, 300});
    // The same 0.197 turn as above, which would be reported if rotation were on. The distance
    // grows by only two per cent, so no pinch takes its place.
    move({240, 100, 160, 300});
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(GestureTest, AnInclineBlocksThePanAndRepeatsItsLastStepAtTheEnd)
{
    down({100, 100, 200, 100});
    // The averaged heights are 100, 120, 160 and 200, which gives steps of 20, 40 and 40. Lifting
    // posts the last 40 again.
    for (const float y : {100, 140, 180, 220})
        move({100, y, 200, y});
    lift({100, 220, 200, 220}, 1s);
    EXPECT_THAT(take(), ElementsAre("incline 20", "incline 40", "incline 40", "incline 40"));

    down({100, 100, 200, 100});
    move({100, 100, 200, 100});
    lift({100, 100, 200, 100}, 1s);
    EXPECT_THAT(take(), ElementsAre("incline 0")) << "nothing is left of the previous one";
}

TEST_F(GestureTest, TapsAreToldApartByTimeAndFingers)
{
    // Checks run in sequence and depend on each other: "after" is the gap since the previous lift,
    // "length" the time the fingers stay down.
    const auto tap = [&](Pal::Nanoseconds after, Pal::Nanoseconds length, const Places& places = {10, 20}) {
        down(places, after);
        lift(places, length);
        return take();
    };
    EXPECT_THAT(tap(1s, 100ms), ElementsAre("tap 10,20"));
    // A gap of 200 ms still makes a double tap, which comes in addition to the plain tap. The gap
    // of 201 ms further down does not.
    EXPECT_THAT(tap(200ms, 100ms), ElementsAre("tap 10,20", "double 10,20"));
    EXPECT_THAT(tap(1s, 100ms), ElementsAre("tap 10,20"));
    EXPECT_THAT(tap(201ms, 400ms), ElementsAre("tap 10,20"));
    // 400 ms is the longest tap tried and 800 ms is a long one; 401 ms falls between them and is
    // neither.
    EXPECT_THAT(tap(1s, 401ms), IsEmpty());
    EXPECT_THAT(tap(1s, 800ms), ElementsAre("long 10,20"));
    EXPECT_THAT(tap(1s, 100ms, {10, 20, 50, 40}), ElementsAre("two 30,30"));
    // The coordinate is cut to 40000 and wraps in 16 bits: 40000 - 65536 = -25536.
    EXPECT_THAT(tap(1s, 100ms, {40000.7F, 0}), ElementsAre("tap -25536,0"));

    down({10, 20});
    touch("fingersCancelled", {10, 20}, 900ms);
    EXPECT_THAT(take(), ElementsAre("long 10,20"));
    EXPECT_THAT(tap(1s, 100ms), IsEmpty()) << "a cancelled long tap swallows one tap";
    EXPECT_THAT(tap(1s, 100ms), ElementsAre("tap 10,20"));
}

TEST_F(GestureTest, DegenerateTouchesPostNothing)
{
    constexpr jint NO_INCLINE = 1;
    // With inclines on, two resting fingers can end in an "incline 0", as the test above shows,
    // and that would hide what is checked here.
    openView(NO_INCLINE);
    // Both fingers are on one spot, so the starting distance is zero and no scale can be formed
    // from it.
    down({50, 50, 50, 50});
    move({50, 50, 50, 50});
    move({50, 40, 50, 60});
    lift({50, 40, 50, 60}, 1s);

    down({10, 20});
    lift({});
    down({10, 20});
    move({NAN, INFINITY});
    lift({10, 20}, 1s);

    // 130 fingers at (5,5). The parentheses matter: braces would make a vector of the two numbers
    // 260 and 5.
    down(Places(260, 5));
    move(Places(260, 5));
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(GestureTest, ScriptedFingersMoveByExactlyWhatWasAsked)
{
    const auto fingers = Jni::newObject(Jni::findClass("phone/Fingers"), "(Lvorlat/core/KDSurfaceView;)V", view);
    const auto totals = [&] {
        std::map<KDGestureKindVRL, float> sums;
        for (const auto& gesture : takeGestures()) {
            // Scales multiply, so their logarithms are added: a pinch to twice the size sums to 1
            // however many events it takes. Angles are in radians, so 90 degrees sum to 1.571.
            sums[gesture.kind] += gesture.kind == KD_GESTURE_PINCH_VRL      ? std::log2(gesture.pinch.scale)
                                  : gesture.kind == KD_GESTURE_ROTATION_VRL ? gesture.rotation.angle
                                  : gesture.kind == KD_GESTURE_INCLINE_VRL  ? gesture.incline
                                                                            : gesture.pan.x;
        }
        return sums;
    };
    const auto total = [](KDGestureKindVRL kind, float sum) {
        return testing::Pair(kind, testing::FloatNear(sum, 0.01F));
    };

    Jni::call(fingers, "drag", "(FFFF)V", 100.F, 100.F, 300.F, 100.F);
    // The map is sorted by kind, so matchers must follow the order of the enumeration. A kind that
    // was not expected adds an entry and fails the check.
    EXPECT_THAT(totals(), ElementsAre(total(KD_GESTURE_PAN_VRL, -200), total(KD_GESTURE_FLING_VRL, 0)));
    Jni::call(fingers, "pinch", "(FFD)V", 300.F, 300.F, 2.0);
    EXPECT_THAT(totals(), ElementsAre(total(KD_GESTURE_PINCH_VRL, 1)));
    Jni::call(fingers, "rotate", "(FFD)V", 300.F, 300.F, 90.0);
    EXPECT_THAT(totals(), ElementsAre(total(KD_GESTURE_ROTATION_VRL, 1.571F)));
    Jni::call(fingers, "incline", "(FFF)V", 300.F, 300.F, -120.F);
    EXPECT_THAT(totals(), ElementsAre(total(KD_GESTURE_INCLINE_VRL, -120)));
    Jni::call(fingers, "doubleTap", "(FF)V", 300.F, 300.F);
    EXPECT_THAT(totals(), ElementsAre(Key(KD_GESTURE_TAP_VRL), Key(KD_GESTURE_DOUBLE_TAP_VRL)));
}

} // namespace
