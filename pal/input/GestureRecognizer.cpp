/*
 * Holds what the recognizers share: it passes each touch to the handler for its phase while the
 * recognizer is enabled, and offers geometry helpers, two of which give squared lengths to save
 * the root.
 */
#include "pal/input/GestureRecognizer.h"

#include "pal/device/Device.h"

#include <algorithm>
#include <numeric>

void GestureRecognizer::disable()
{
    enabled_ = false;
    state_ = State::POSSIBLE;
}

void GestureRecognizer::handle(Phase phase, Points points, int64_t timeNs)
{
    if (!enabled_)
        return;
    switch (phase) {
    case Phase::BEGAN:
        return touchesBegan(points, timeNs);
    case Phase::MOVED:
        return touchesMoved(points, timeNs);
    case Phase::ENDED:
        return touchesEnded(points, timeNs);
    case Phase::CANCELLED:
        return touchesCancelled();
    }
}

void GestureRecognizer::report(State state)
{
    // Set before the callback, which reads the new state.
    state_ = state;
    notify();
}

namespace GestureRecognizerUtils {

using Point = GestureRecognizer::Point;

Point centroid(GestureRecognizer::Points points)
{
    return std::accumulate(points.begin(), points.end(), Point{}) / static_cast<float>(points.size());
}

// The measure is one-sided: from {0, 10} to {0} on a line it is 100, the other way round 0. An
// empty `a` gives 0.
float calcDistanceBetweenTwoSetOfPoints2(GestureRecognizer::Points a, GestureRecognizer::Points b)
{
    constexpr float FARTHER_THAN_ANY = 1e9F;
    float farthest = 0;
    for (const Point from : a) {
        float nearest = FARTHER_THAN_ANY;
        for (const Point to : b)
            nearest = std::min(nearest, (to - from).squaredLength());
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

float squaredLengthOnScreen(float pixels)
{
    constexpr float REFERENCE_DPI = 240;
    // At 480 dots per inch, 30 pixels become 60 and the result is 3600.
    const float length = kdDotsPerInchVRL() * pixels / REFERENCE_DPI;
    return length * length;
}

} // namespace GestureRecognizerUtils
