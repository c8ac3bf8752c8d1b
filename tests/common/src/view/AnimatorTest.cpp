/*
 * Checks how animated values move with the milliseconds passed to them, without any clock. A
 * switch runs a phase between 0 and 500, while an animator writes interpolated values through a
 * pointer to its target variable and remembers a target asked for during a run.
 */
#include "common/src/view/Animator.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

using State = Switch::State;
using testing::ElementsAre;
using testing::FloatEq;

TEST(Switch, ReversesFromThePhaseItHasReached)
{
    Switch fade;
    fade.toggle();
    fade.update(200);
    EXPECT_EQ(fade.getState(), State::TURNING_ON);
    EXPECT_EQ(fade.getFinalState(), State::ON);

    fade.toggle();
    fade.update(150);
    // The way back starts from the 200 reached: 200 - 150 = 50.
    EXPECT_EQ(fade.getPhase(), 50);
    EXPECT_EQ(fade.getFinalState(), State::OFF);

    fade.switchTo(State::ON, false);
    // Adding INT_MAX to the phase of 50 would overflow an int; it has to stop at 500.
    fade.update(INT_MAX);
    EXPECT_EQ(fade.getState(), State::ON);
    EXPECT_EQ(fade.getPhase(), 500);

    fade.reset();
    EXPECT_EQ(fade.getState(), State::OFF);
    EXPECT_EQ(fade.getPhase(), 0);
}

class FloatAnimator : public testing::Test {
protected:
    // Steps until the run ends and collects the value after each step, the final one included.
    std::vector<float> valuesEvery(int ms)
    {
        std::vector<float> values;
        while (animator.isBusy()) {
            animator.update(ms);
            values.push_back(value);
        }
        return values;
    }

    float value = 0;
    Animator<MemberValue<float>, FloatInterpolator> animator{&value};
};

TEST_F(FloatAnimator, EasesInAndOutThenLeavesTheValueAlone)
{
    animator.animateToImpl(10);
    // A run takes 500 ms. The first half follows 2t², so t = 0.2 gives 0.8 of 10, and the second
    // half mirrors it. The end is exact.
    EXPECT_THAT(valuesEvery(100), ElementsAre(FloatEq(0.8F), FloatEq(3.2F), FloatEq(6.8F), FloatEq(9.2F), 10));

    value = 3;
    // The target equals the current value, so no run starts.
    animator.animateToImpl(3);
    EXPECT_FALSE(animator.isBusy());
    animator.update(100);
    EXPECT_EQ(value, 3);
}

TEST_F(FloatAnimator, FinishesItsRunAndThenTakesTheLastTargetAskedFor)
{
    animator.animateToImpl(5);
    animator.animateToImpl(10);
    animator.animateToImpl(20);
    // The run to 5 is finished first. The 10 was replaced by 20 meanwhile, so the second run
    // passes 12.5 halfway.
    EXPECT_THAT(valuesEvery(250), ElementsAre(2.5, 5, 12.5, 20));

    animator.animateToImpl(5);
    animator.animateToImpl(10);
    animator.animateToImpl(5);
    // The last target is where the run already ends, so there is no second run.
    EXPECT_THAT(valuesEvery(500), ElementsAre(5));
}

TEST(AngleAnimator, TurnsTheShortWayAndEndsExactlyOnItsTarget)
{
    float degrees = 350;
    Animator<MemberValue<float>, AngleInterpolator> animator(&degrees);
    for (const float target : {10.1F, 349.9F}) {
        animator.animateToImpl(target);
        while (animator.isBusy()) {
            animator.update(16);
            // Staying within 11 degrees of north proves the turn passes through 0 and not through
            // 180.
            EXPECT_GT(std::abs(normalizeDegrees(degrees) - 180), 169);
        }
        EXPECT_EQ(degrees, target);
    }
}

TEST(PointAnimator, CrossesTheWholeWorldWithoutOverflow)
{
    Vertex2i point(INT_MAX, INT_MAX);
    PointAnimator animator(&point);
    animator.animateToImpl({0, INT_MAX});
    animator.update(250);
    // Multiplying this distance by the elapsed time would overflow an int, and a float cannot hold
    // 1073741823 exactly.
    EXPECT_EQ(point, Vertex2i(INT_MAX / 2, INT_MAX));
}

} // namespace
