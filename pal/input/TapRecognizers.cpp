#include "pal/input/TapRecognizers.h"

#include "pal/core/Log.h"

#include <utility>

using namespace GestureRecognizerUtils;

namespace {

constexpr float TAP_TOLERANCE_PIXELS = 60;
constexpr int64_t MAX_BETWEEN_TOUCH_DOWNS_NS = 300'000'000;
constexpr int64_t MAX_TAP_DURATION_NS = 400'000'000;

constexpr float LONG_TAP_TOLERANCE_PIXELS = 30;
constexpr int64_t LONG_TAP_DURATION_NS = 800'000'000;

} // namespace

TapGestureRecognizer::TapGestureRecognizer(int taps, size_t touches)
    : tapsRequired_(taps)
    , touchesRequired_(touches)
    , tolerance2_(squaredLengthOnScreen(TAP_TOLERANCE_PIXELS))
{}

void TapGestureRecognizer::handle(Phase phase, Points points, int64_t timeNs)
{
    if (phase == Phase::MOVED && timeNs < lastCallNs_)
        return kdLogFormatMessage("TapGestureRecognizer: WTF? event from the past -> skip");
    lastCallNs_ = timeNs;
    GestureRecognizer::handle(phase, points, timeNs);
}

void TapGestureRecognizer::touchesBegan(Points points, int64_t timeNs)
{
    startPoints_.assign(points.begin(), points.end());
    if (!isRunning() || timeNs - lastTouchDownNs_ > MAX_BETWEEN_TOUCH_DOWNS_NS) {
        setState(State::BEGAN);
        tapCount_ = 0;
    }
    lastTouchDownNs_ = timeNs;
}

void TapGestureRecognizer::touchesMoved(Points points, int64_t)
{
    if (points.size() > startPoints_.size())
        startPoints_.assign(points.begin(), points.end());
    else if (points.size() == startPoints_.size() &&
             calcDistanceBetweenTwoSetOfPoints2(points, startPoints_) > tolerance2_)
        giveUp(State::FAILED);
}

void TapGestureRecognizer::touchesEnded(Points points, int64_t timeNs)
{
    if (!isRunning())
        return;
    if (startPoints_.size() != touchesRequired_)
        return giveUp(State::FAILED);

    setState(State::CHANGED);
    if (++tapCount_ < tapsRequired_)
        return;
    if (timeNs - lastTouchDownNs_ > MAX_TAP_DURATION_NS)
        return giveUp(State::FAILED);

    startPoints_.clear();
    point_ = centroid(points);
    report(State::ENDED);
}

void TapGestureRecognizer::touchesCancelled()
{
    giveUp(State::CANCELLED);
}

void TapGestureRecognizer::giveUp(State state)
{
    startPoints_.clear();
    tapCount_ = 0;
    setState(state);
}

LongTapGestureRecognizer::LongTapGestureRecognizer()
    : tolerance2_(squaredLengthOnScreen(LONG_TAP_TOLERANCE_PIXELS))
    , timerEvents_(KD_EVENT_TIMER, this, [this](const KDEvent&) { handleTimerFired(); })
{}

LongTapGestureRecognizer::~LongTapGestureRecognizer()
{
    cancelTimer();
}

void LongTapGestureRecognizer::touchesBegan(Points points, int64_t)
{
    cancelTimer();
    if (points.size() != 1)
        return setState(State::FAILED);
    point_ = points[0];
    timer_ = kdSetTimer(LONG_TAP_DURATION_NS, KD_TIMER_ONESHOT, this);
    setState(State::BEGAN);
}

void LongTapGestureRecognizer::touchesMoved(Points points, int64_t)
{
    if (points.size() == 1 && (points[0] - point_).squaredLength() <= tolerance2_)
        return;
    cancelTimer();
    setState(State::FAILED);
}

void LongTapGestureRecognizer::touchesEnded(Points points, int64_t)
{
    cancelTimer();
    report(points.size() == 1 ? State::ENDED : State::FAILED);
}

void LongTapGestureRecognizer::touchesCancelled()
{
    cancelTimer();
    setState(State::CANCELLED);
}

void LongTapGestureRecognizer::handleTimerFired()
{
    cancelTimer();
    if (isEnabled())
        notify();
}

void LongTapGestureRecognizer::cancelTimer()
{
    if (timer_)
        kdCancelTimer(std::exchange(timer_, nullptr));
}
