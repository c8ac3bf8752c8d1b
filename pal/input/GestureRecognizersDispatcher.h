#pragma once

#include "pal/input/GestureEventFilter.h"
#include "pal/input/PanGestureRecognizer.h"
#include "pal/input/TapRecognizers.h"
#include "pal/input/TwoFingerRecognizers.h"

#include <optional>
#include <vector>

/// Turns touches into gesture events on the calling thread's queue, and keeps competing gestures apart by switching
/// their recognizers off and on. It is constructed, fed and destroyed on one thread.
class GestureRecognizersDispatcher {
public:
    enum Flags : int { NO_INCLINE = 1, NO_ROTATION = 2, ONE_FINGER_PAN = 4 };

    explicit GestureRecognizersDispatcher(int flags);

    void handle(GestureRecognizer::Phase phase, GestureRecognizer::Points points, int64_t timeNs);

private:
    using Report = GestureRecognizer::Report;

    template <auto Handler>
    void add(GestureRecognizer& recognizer);

    void onInclineEvent(Report);
    void onRotationEvent(Report);
    void onPinchEvent(Report);
    void onPanEvent(Report report);
    void onSingleTapEvent(Report);
    void onDoubleTapEvent(Report);
    void onTwoFingersTapEvent(Report);
    void onLongTapEvent(Report);

    GestureEventFilter filter_;
    std::optional<InclineGestureRecognizer> incline_;
    std::optional<RotationGestureRecognizer> rotation_;
    PinchGestureRecognizer pinch_;
    PanGestureRecognizer pan_;
    TapGestureRecognizer singleTap_{1, 1};
    TapGestureRecognizer doubleTap_{2, 1};
    TapGestureRecognizer twoFingersTap_{1, 2};
    LongTapGestureRecognizer longTap_;

    /// In the order in which they see each touch: an earlier one can switch a later one off for the same touch.
    std::vector<GestureRecognizer*> recognizers_;
    float accumulatedScale_ = 1;
};
