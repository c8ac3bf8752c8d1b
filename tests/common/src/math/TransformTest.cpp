/*
 * Checks matrices, quaternions and colours by applying them to values whose results can be worked
 * out by hand. Rotations are compared as matrices, through two helpers that allow a small float
 * error for each component, and projections through a helper that divides by w.
 */
#include "common/src/math/Color.h"
#include "common/src/math/Math.h"
#include "common/src/math/Quat.h"

#include <gtest/gtest.h>

namespace {

constexpr float TOLERANCE = 1e-4F;
constexpr float QUARTER_TURN = Math::PI / 2;

void expectNear(const Vertex3f& actual, const Vertex3f& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], TOLERANCE) << "component " << i;
}

// Quaternions are compared in this form because q and its negated components are the same
// rotation, so comparing components could fail on equal turns.
void expectNear(const Matrix& actual, const Matrix& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], TOLERANCE) << "element " << i;
}

Vertex3f project(const Matrix& matrix, const Vertex3f& point)
{
    const Vertex4f clip = matrix.transformVertex(Vertex4f(point, 1));
    return clip.xyz() / clip.w;
}

TEST(Matrix, AppliesStepsFromLeftToRight)
{
    // (0, 0, 3) moves to (1, 0, 3), doubles to (2, 0, 6) and turns to (0, 2, 6). get3x3() drops
    // the move, which leaves (0, 0, 6).
    Matrix steps;
    steps.translate(Vertex2f(1, 0));
    steps.scale({2, 2, 2});
    steps *= Quat::fromAxisAngle({0, 0, 1}, QUARTER_TURN).toMatrix();
    expectNear(steps.transformVertex(Vertex3f(0, 0, 3)), {0, 2, 6});
    expectNear(steps.get3x3().transformVertex(Vertex3f(0, 0, 3)), {0, 0, 6});
}

TEST(Matrix, UnaryMinusInverts)
{
    const Matrix general(2, 1, 0, 3, -1, 4, 2, 0, 0, 5, 1, 1, 7, 0, -2, 1);
    expectNear(general * -general, Matrix::IDENTITY);
}

TEST(Matrix, ProjectionsMapTheirVolumeOntoTheUnitCube)
{
    Matrix projection;
    // The 90 degrees are the vertical angle: at depth 1 the half height is 1 and, with the aspect
    // 2, the half width 2. The near plane maps to -1 and the far one to 1.
    projection.setPersp(90, 1, 10, 2);
    expectNear(project(projection, {2, 1, -1}), {1, 1, -1});
    expectNear(project(projection, {-20, -10, -10}), {-1, -1, 1});

    projection.setOrtho(0, 640, 480, 0, -1, 3);
    expectNear(project(projection, {0, 0, 1}), {-1, 1, -1});
    expectNear(project(projection, {640, 480, -3}), {1, -1, 1});
}

TEST(Matrix, LookingAtAPointPutsItOnTheZAxis)
{
    Matrix view;
    view.setLookAtRH({1, 2, 3}, {6, 2, 3}, {0, 0, 1});
    expectNear(view.transformVertex(Vertex3f(6, 1, 5)), {1, 2, -5});
    view.setLookAtLH({1, 2, 3}, {6, 2, 3}, {0, 0, 1});
    expectNear(view.transformVertex(Vertex3f(6, 1, 5)), {-1, 2, 5});
}

TEST(Quat, ComposesAndInvertsAsItsMatrixDoes)
{
    const Quat first = Quat::fromAxisAngle({0, 0, 1}, 0.7F);
    const Quat second = Quat::fromAxisAngle({0.6F, 0.8F, 0}, -1.9F);
    expectNear((first * second).toMatrix(), first.toMatrix() * second.toMatrix());
    expectNear((-second).toMatrix(), -second.toMatrix());
}

TEST(Quat, IsRecoveredFromItsMatrix)
{
    // Each axis has a different largest component, and 2.8 and a half turn make the trace
    // negative; at a half turn w is 0, so a conversion can't divide by it.
    for (const Vertex3f axis : {Vertex3f(9, 2, 1), Vertex3f(1, 9, 2), Vertex3f(2, 1, 9)}) {
        for (const float angle : {0.5F, 2.8F, Math::PI}) {
            const Matrix rotation = Quat::fromAxisAngle(Math::normalized(axis), angle).toMatrix();
            expectNear(Quat(rotation).toMatrix(), rotation);
        }
    }
}

TEST(Quat, InterpolatesTheShortWayRound)
{
    const auto turn = [](float quarters) { return Quat::fromAxisAngle({0, 1, 0}, quarters * QUARTER_TURN); };
    expectNear(turn(0).slerp(turn(1), 0.25F).toMatrix(), turn(0.25F).toMatrix());
    // Three quarters forward is one quarter back, so halfway is minus half a quarter. The equal
    // ends below have no angle between them to divide by.
    expectNear(turn(0).slerp(turn(3), 0.5F).toMatrix(), turn(-0.5F).toMatrix());
    expectNear(turn(1).slerp(turn(1), 0.5F).toMatrix(), turn(1).toMatrix());
}

TEST(Color, NightSwapsLightAndDarkButKeepsAlpha)
{
    using Math::Color;
    EXPECT_EQ((Color{255, 255, 255, 9}.inverseRGB()), (Color{0, 0, 0, 9}));
    EXPECT_EQ(Color::black.inverseRGB(), Color::white);
    EXPECT_EQ(Color::red.inverseRGB(), (Color{244, 117, 147}));
}

} // namespace
