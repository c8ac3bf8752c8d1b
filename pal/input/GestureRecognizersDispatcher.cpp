/*
 * Feeds each touch, once smoothed, to a list of recognizers and turns their callbacks into queued
 * gesture events. The handlers also settle which gestures may run together, by enabling and
 * disabling other recognizers. That depends on the list's order: a recognizer switched off by an
 * earlier one misses the current touch, whereas one that stands earlier has already seen it.
 */
#include "pal/input/GestureRecognizersDispatcher.h"

#include "pal/core/Arithmetic.h"

#include <algorithm>
#include <cmath>

namespace {

using Point = GestureRecognizer::Point;
using State = GestureRecognizer::State;
using Self = GestureRecognizersDispatcher;

constexpr size_t FILTER_WINDOW = 2;
constexpr size_t PAN_HISTORY_SIZE = 3;

/// A pinch that has got this far before the fingers turned is not a rotation.
constexpr float SCALE_CHANGE_THAT_BLOCKS_ROTATION = 0.1F;

/// Keeps the low 16 bits.
KDEventGestureVRL::Point toPixels(Point point)
{
    return {static_cast<int16_t>(Pal::saturate(point.x)), static_cast<int16_t>(Pal::saturate(point.y))};
}

/// `sources` are the numbers that the gesture was made from; unless all are finite it is dropped.
void post(const KDEventGestureVRL& gesture, std::initializer_list<float> sources)
{
    // Checked on the original floats, because the converted coordinates no longer show a NaN or an
    // infinity. The centroid of no points is such a case.
    if (!std::all_of(sources.begin(), sources.end(), [](float value) { return std::isfinite(value); }))
        return;
    KDEvent* event = Pal::createEvent(KD_EVENT_GESTURE_VRL);
    event->data.gesture = gesture;
    kdPostEvent(event);
}

void postTap(KDGestureKindVRL kind, Point point)
{
    post({.kind = kind, .tap = toPixels(point)}, {point.x, point.y});
}

} // namespace

GestureRecognizersDispatcher::GestureRecognizersDispatcher(int flags)
    : filter_(FILTER_WINDOW)
    , pan_((flags & ONE_FINGER_PAN) != 0, PAN_HISTORY_SIZE)
{
    // Incline goes first, so that its start keeps rotation, pinch and pan from handling the same
    // touch. With flags 5, NO_INCLINE and ONE_FINGER_PAN are set: incline is left out, rotation
    // stays and the pan takes one finger only.
    if ((flags & NO_INCLINE) == 0)
        add<&Self::onInclineEvent>(incline_.emplace());
    if ((flags & NO_ROTATION) == 0)
        add<&Self::onRotationEvent>(rotation_.emplace());
    add<&Self::onPinchEvent>(pinch_);
    add<&Self::onPanEvent>(pan_);
    add<&Self::onSingleTapEvent>(singleTap_);
    add<&Self::onDoubleTapEvent>(doubleTap_);
    add<&Self::onTwoFingersTapEvent>(twoFingersTap_);
    add<&Self::onLongTapEvent>(longTap_);
}

template <auto Handler>
void GestureRecognizersDispatcher::add(GestureRecognizer& recognizer)
{
    // Both the callback and the list hold addresses inside this object. They stay good because it
    // cannot be copied, as the recognizers delete their copy constructor.
    recognizer.setCallback(vboost::bind<Handler>(this));
    recognizers_.push_back(&recognizer);
}

void GestureRecognizersDispatcher::handle(GestureRecognizer::Phase phase, GestureRecognizer::Points points,
                                          int64_t timeNs)
{
    filter_.handle(phase, points);
    for (GestureRecognizer* recognizer : recognizers_)
        recognizer->handle(phase, filter_.getFilteredPoints(), timeNs);
}

void GestureRecognizersDispatcher::onInclineEvent(Report)
{
    const State state = incline_->getState();
    if (state == State::CHANGED || state == State::ENDED)
        post({.kind = KD_GESTURE_INCLINE_VRL, .incline = incline_->getDelta()}, {incline_->getDelta()});
    if (state == State::CHANGED)
        return;

    // The start of an incline switches its rivals off; any other state that gets here switches
    // them on again.
    const auto switchOver = state == State::BEGAN ? &GestureRecognizer::disable : &GestureRecognizer::enable;
    (pinch_.*switchOver)();
    (pan_.*switchOver)();
    if (rotation_)
        (*rotation_.*switchOver)();
}

void GestureRecognizersDispatcher::onRotationEvent(Report)
{
    if (rotation_->getState() != State::CHANGED)
        return pinch_.enable();

    const Point focus = rotation_->getFocus();
    const float angle = rotation_->getDeltaAngle();
    const float velocity = rotation_->getVelocity();
    // A single value that is not finite, such as the velocity, drops the whole event.
    post({.kind = KD_GESTURE_ROTATION_VRL, .rotation = {toPixels(focus), angle, velocity}},
         {focus.x, focus.y, angle, velocity});
}

void GestureRecognizersDispatcher::onPinchEvent(Report)
{
    if (pinch_.getState() != State::CHANGED) {
        // Any report but CHANGED starts the count anew and gives rotation another chance.
        accumulatedScale_ = 1;
        if (rotation_)
            rotation_->enable();
        return;
    }

    const float scale = pinch_.getScale();
    accumulatedScale_ *= scale;
    // The steps multiply up: 1.06 and then 1.05 make 1.113, which is more than 0.1 away from 1, so
    // rotation is switched off. A rotation that is already turning is left alone.
    if (rotation_ && rotation_->getState() != State::CHANGED &&
        std::abs(1 - accumulatedScale_) > SCALE_CHANGE_THAT_BLOCKS_ROTATION)
        rotation_->disable();

    const Point focus = pinch_.getPoint();
    post({.kind = KD_GESTURE_PINCH_VRL, .pinch = {scale, 1, toPixels(focus)}}, {scale, focus.x, focus.y});
}

void GestureRecognizersDispatcher::onPanEvent(Report report)
{
    if (report == Report::FLING) {
        const Point velocity = pan_.getVelocity();
        // The recognizer caps the speed at 2000 pixels per second, so both parts fit into 16 bits.
        post({.kind = KD_GESTURE_FLING_VRL, .fling = toPixels(velocity)}, {velocity.x, velocity.y});
    } else {
        const Point delta = pan_.getDelta();
        post({.kind = KD_GESTURE_PAN_VRL, .pan = toPixels(delta)}, {delta.x, delta.y});
    }
}

void GestureRecognizersDispatcher::onSingleTapEvent(Report)
{
    postTap(KD_GESTURE_TAP_VRL, singleTap_.getPoint());
}

void GestureRecognizersDispatcher::onDoubleTapEvent(Report)
{
    postTap(KD_GESTURE_DOUBLE_TAP_VRL, doubleTap_.getPoint());
}

void GestureRecognizersDispatcher::onTwoFingersTapEvent(Report)
{
    postTap(KD_GESTURE_TWO_FINGER_TAP_VRL, twoFingersTap_.getPoint());
}

void GestureRecognizersDispatcher::onLongTapEvent(Report)
{
    // A long tap that has left BEGAN gives the single tap back for later touches.
    if (longTap_.getState() != State::BEGAN)
        return singleTap_.enable();

    // The single tap comes earlier in the list, so it is still off when it sees this finger lift.
    singleTap_.disable();
    postTap(KD_GESTURE_LONG_TAP_VRL, longTap_.getPoint());
}
