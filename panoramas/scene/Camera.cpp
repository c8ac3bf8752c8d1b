/*
 * Turns two angles, a screen size and the picture's extent into the matrices for drawing. setSize
 * and setSpan store their values and run setMatrices again with the stored angles, so that limits
 * and matrices stay in step. The stored pitch is the limited one, so turning past an edge does not
 * pile up.
 */
#include "panoramas/scene/Camera.h"

#include "common/src/math/Math.h"
#include "common/src/math/Quat.h"

#include <algorithm>

namespace StreetView {

namespace {

constexpr float LEAST_SCALE = -0.7F;

} // namespace

void Camera::setMatrices(float pitch, float yaw)
{
    // In a picture lower than the view the limits cross, and the upper one wins.
    const float bottom = verticalCentre_ - verticalSpan_ / 2;
    // Pitch grows downward and elevation upward, hence the two minus signs.
    pitch_ = -std::min(std::max(-pitch, bottom + pitchMargin_), bottom + verticalSpan_ - pitchMargin_);
    yaw_ = yaw;

    target_ = rotationOf(pitch_, yaw_).transformVertex(Vertex3f(0, 0, 1));
    view_.setLookAtRH({}, target_, {0, 1, 0});
    projection_.setPersp(FIELD_OF_VIEW * Math::DEGREES_PER_RADIAN, CAMERA_ZNEAR, CAMERA_ZFAR, size_.x / size_.y);
    viewProjection_ = view_ * projection_;
}

void Camera::setSize(int width, int height)
{
    size_ = Math::toFloat(Vertex2i(width, height));
    setMatrices(pitch_, yaw_);
}

void Camera::setSpan(float verticalSpan, float verticalCentre, float scale)
{
    const float sineOfHalfView = std::sin(FIELD_OF_VIEW / 2);
    verticalSpan_ = verticalSpan;
    verticalCentre_ = verticalCentre;
    // What half the field of view covers of the sphere, seen from the moved eye: 25 degrees at
    // scale 0, nothing at scale 1.
    pitchMargin_ = FIELD_OF_VIEW / 2 - std::asin(std::clamp(scale * sineOfHalfView, -1.0F, 1.0F));
    // The margin's formula solved for half the span. A span equal to the field of view gives 0,
    // and a taller one a negative scale.
    minimumScale_ = std::max(std::sin((FIELD_OF_VIEW - verticalSpan) / 2) / sineOfHalfView, LEAST_SCALE);
    setMatrices(pitch_, yaw_);
}

Camera::Ray Camera::getScreenRay(const Vertex2f& pixel) const
{
    const Vertex4f onScreen(2 * pixel.x / size_.x - 1, 1 - 2 * pixel.y / size_.y, 0, 1);
    const Vertex4f inView = projection_.getInverse().transformVertex(onScreen);
    const Vertex3f direction = Math::normalized(view_.getInverse().transformVertex(inView.xyz() / inView.w));
    return {.direction = Math::dot(direction, target_) < 0 ? -direction : direction};
}

Vertex2f Camera::project(const Vertex3f& point) const
{
    const Vertex4f clip = viewProjection_.transformVertex(Vertex4f(point, 1));
    // Dividing by the absolute value keeps a point behind the eye on its own side; w itself would
    // mirror it.
    return Vertex2f(size_.x * clip.x, -size_.y * clip.y) / (2 * std::abs(clip.w));
}

Vertex3f directionOf(float bearing, float elevation)
{
    return {std::cos(elevation) * std::cos(bearing), std::sin(elevation), std::cos(elevation) * std::sin(bearing)};
}

Matrix rotationOf(float pitch, float yaw)
{
    return (Quat::fromAxisAngle({1, 0, 0}, pitch) * Quat::fromAxisAngle({0, 1, 0}, yaw)).toMatrix();
}

} // namespace StreetView
