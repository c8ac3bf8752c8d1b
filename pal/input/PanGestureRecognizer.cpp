/*
 * Turns the movement of the fingers' centroid into whole-pixel steps, each reported as CHANGED,
 * and keeps a few velocity samples for the fling. Movement is measured from anchor_, which starts
 * where the fingers went down and then follows each step.
 */
#include "pal/input/PanGestureRecognizer.h"

#include <cmath>
#include <utility>

using namespace GestureRecognizerUtils;

namespace {

constexpr float START_THRESHOLD_PIXELS = 30;
constexpr float MAX_PIXELS_PER_SECOND = 2000;
constexpr int64_t FLING_WINDOW_NS = 100'000'000;

} // namespace

PanGestureRecognizer::PanGestureRecognizer(bool oneFingerOnly, size_t historySize)
    : oneFingerOnly_(oneFingerOnly)
    , historySize_(historySize)
    , startThreshold2_(squaredLengthOnScreen(START_THRESHOLD_PIXELS))
{}

void PanGestureRecognizer::touchesBegan(Points points, int64_t)
{
    if (accepts(points))
        anchorAt(points);
    else
        setState(State::FAILED);
}

void PanGestureRecognizer::touchesMoved(Points points, int64_t timeNs)
{
    if (!accepts(points))
        return setState(State::FAILED);
    // A finger added or lifted makes the centroid jump, so measuring starts over there and the
    // threshold must be passed again.
    if (points.size() != fingerCount_)
        anchorAt(points);

    const Point centre = centroid(points);
    if (isRunning() || (getState() == State::POSSIBLE && (centre - anchor_).squaredLength() > startThreshold2_))
        step(centre, timeNs);
}

void PanGestureRecognizer::touchesEnded(Points, int64_t timeNs)
{
    if (!isRunning()) {
        history_.clear();
        return setState(State::FAILED);
    }
    if (history_.empty())
        return;

    // Samples older than 100 ms do not count. If none is left, a fling of zero velocity is still
    // reported.
    std::erase_if(history_, [&](const HistoryItem& item) { return item.timeNs < timeNs - FLING_WINDOW_NS; });
    Point sum;
    for (const HistoryItem& item : history_)
        sum = sum + item.velocity;
    velocity_ = history_.empty() ? Point{} : sum / static_cast<float>(history_.size());
    history_.clear();
    // Comes before ENDED is set, so the callback still sees a running state.
    notify(Report::FLING);
    setState(State::ENDED);
}

void PanGestureRecognizer::touchesCancelled()
{
    setState(State::CANCELLED);
}

void PanGestureRecognizer::anchorAt(Points points)
{
    fingerCount_ = points.size();
    anchor_ = centroid(points);
    setState(State::POSSIBLE);
}

void PanGestureRecognizer::step(Point to, int64_t timeNs)
{
    // Sampled first, while anchor_ still holds the old place.
    sampleVelocity(to - anchor_, timeNs);
    // From 100 to 103.6 the delta is -3 and the anchor moves to 103; the other 0.6 counts in the
    // next step.
    delta_ = {std::trunc(anchor_.x - to.x), std::trunc(anchor_.y - to.y)};
    anchor_ = anchor_ - delta_;
    report(State::CHANGED);
}

void PanGestureRecognizer::sampleVelocity(Point movement, int64_t timeNs)
{
    // The time is stored even when the sample is then rejected.
    const int64_t elapsedNs = timeNs - std::exchange(lastSampleTimeNs_, timeNs);
    if (elapsedNs <= MIN_SAMPLE_INTERVAL_NS)
        return;

    const double seconds = static_cast<double>(elapsedNs) / NS_PER_SECOND;
    Point velocity{static_cast<float>(movement.x / seconds), static_cast<float>(movement.y / seconds)};
    // Only the length is cut: (2400, 3200) has speed 4000 and becomes (1200, 1600).
    if (const float speed = std::sqrt(velocity.squaredLength()); speed > MAX_PIXELS_PER_SECOND)
        velocity = {velocity.x / speed * MAX_PIXELS_PER_SECOND, velocity.y / speed * MAX_PIXELS_PER_SECOND};

    history_.push_back({velocity, timeNs});
    if (history_.size() > historySize_)
        history_.erase(history_.begin());
}
