#include "pal/input/TwoFingerRecognizers.h"

#include <cmath>
#include <utility>

using GestureRecognizerUtils::centroid;

namespace {

constexpr float PINCH_START_CHANGE = 0.04F;
constexpr float ROTATION_START_RADIANS = 0.08726647F;
constexpr float INCLINE_MAX_SLOPE_RADIANS = 0.43633232F;
constexpr float INCLINE_MAX_DRIFT_PIXELS = 30;

} // namespace

void PinchGestureRecognizer::touchesBegan(Points, int64_t)
{
    report(State::POSSIBLE);
}

void PinchGestureRecognizer::touchesMoved(Points points, int64_t)
{
    if (points.size() != 2) {
        if (getState() != State::POSSIBLE)
            report(State::POSSIBLE);
        return;
    }

    // Two fingers on one point have no distance to scale from or to.
    const float distance = std::sqrt((points[0] - points[1]).squaredLength());
    if (!std::isnormal(distance))
        return;

    if (getState() == State::POSSIBLE) {
        scale_ = 1;
        distance_ = distance;
        setState(State::BEGAN);
    } else if (getState() == State::CHANGED ||
               (getState() == State::BEGAN && std::abs(1 - distance / distance_) > PINCH_START_CHANGE)) {
        focus_ = centroid(points);
        scale_ = distance / std::exchange(distance_, distance);
        report(State::CHANGED);
    }
}

void PinchGestureRecognizer::touchesEnded(Points, int64_t)
{
    report(getState() == State::CHANGED ? State::ENDED : State::FAILED);
    setState(State::POSSIBLE);
}

void PinchGestureRecognizer::touchesCancelled()
{
    report(State::CANCELLED);
}

float RotationGestureRecognizer::calcAngle(Point from, Point to)
{
    return std::atan2(from.x * to.y - to.x * from.y, from.y * to.y + from.x * to.x);
}

void RotationGestureRecognizer::touchesBegan(Points, int64_t)
{
    report(State::POSSIBLE);
}

void RotationGestureRecognizer::touchesMoved(Points points, int64_t timeNs)
{
    if (points.size() != 2)
        return report(State::FAILED);

    const int64_t elapsedNs = timeNs - std::exchange(lastTimeNs_, timeNs);
    if (getState() == State::POSSIBLE) {
        first_ = points[0];
        second_ = points[1];
        report(State::BEGAN);
    } else if (isRunning()) {
        const auto travel = [this](Point first, Point second) {
            return (first - first_).squaredLength() + (second - second_).squaredLength();
        };
        const bool swapped = travel(points[1], points[0]) < travel(points[0], points[1]);
        turnTo(points[swapped ? 1 : 0], points[swapped ? 0 : 1], elapsedNs);
    }
}

void RotationGestureRecognizer::turnTo(Point first, Point second, int64_t elapsedNs)
{
    deltaAngle_ = calcAngle(second_ - first_, second - first);
    if (getState() == State::BEGAN && std::abs(deltaAngle_) < ROTATION_START_RADIANS)
        return;

    if (elapsedNs > MIN_SAMPLE_INTERVAL_NS)
        velocity_ = static_cast<float>(deltaAngle_ / (static_cast<double>(elapsedNs) / NS_PER_SECOND));
    first_ = first;
    second_ = second;
    focus_ = (first + second) / 2;
    report(State::CHANGED);
}

void RotationGestureRecognizer::touchesEnded(Points, int64_t)
{
    report(isRunning() ? State::ENDED : State::FAILED);
    velocity_ = 0;
}

void RotationGestureRecognizer::touchesCancelled()
{
    report(State::CANCELLED);
}

bool InclineGestureRecognizer::isNearHorizontal(const Pair& fingers)
{
    const Point across = fingers.right - fingers.left;
    return std::abs(std::atan2(across.y, across.x)) <= INCLINE_MAX_SLOPE_RADIANS;
}

bool InclineGestureRecognizer::isNearVertical(Point from, Point to)
{
    return std::abs(from.x - to.x) < INCLINE_MAX_DRIFT_PIXELS;
}

void InclineGestureRecognizer::touchesBegan(Points, int64_t)
{
    report(State::POSSIBLE);
}

void InclineGestureRecognizer::touchesMoved(Points points, int64_t)
{
    if (points.size() != 2) {
        if (getState() != State::POSSIBLE)
            report(State::POSSIBLE);
        return;
    }

    const Pair fingers = points[1].x < points[0].x ? Pair{points[1], points[0]} : Pair{points[0], points[1]};
    if (getState() == State::POSSIBLE) {
        start_ = current_ = fingers;
        delta_ = 0;
        report(isNearHorizontal(fingers) ? State::BEGAN : State::FAILED);
    } else if (isRunning()) {
        if (!isNearHorizontal(fingers) || !isNearVertical(start_.left, fingers.left) ||
            !isNearVertical(start_.right, fingers.right))
            return report(State::FAILED);
        delta_ = ((fingers.left.y - current_.left.y) + (fingers.right.y - current_.right.y)) / 2;
        current_ = fingers;
        report(State::CHANGED);
    }
}

void InclineGestureRecognizer::touchesEnded(Points, int64_t)
{
    report(isRunning() ? State::ENDED : State::FAILED);
}

void InclineGestureRecognizer::touchesCancelled()
{
    report(State::CANCELLED);
}
