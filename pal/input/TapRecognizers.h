#pragma once

#include "pal/core/Event.h"
#include "pal/core/Timer.h"
#include "pal/input/GestureRecognizer.h"

#include <vector>

/// Reports a number of quick taps with a number of fingers, when the last of them lifts. Failure is silent.
class TapGestureRecognizer final : public GestureRecognizer {
public:
    TapGestureRecognizer(int taps, size_t touches);

    [[nodiscard]] Type getType() const override { return Type::TAP; }
    [[nodiscard]] Point getPoint() const { return point_; }

    void handle(Phase phase, Points points, int64_t timeNs) override;

private:
    void touchesBegan(Points points, int64_t timeNs) override;
    void touchesMoved(Points points, int64_t timeNs) override;
    void touchesEnded(Points points, int64_t timeNs) override;
    void touchesCancelled() override;

    void giveUp(State state);

    const int tapsRequired_;
    const size_t touchesRequired_;
    const float tolerance2_;
    std::vector<Point> startPoints_; ///< Where the fingers were when there were most of them.
    int tapCount_ = 0;
    int64_t lastTouchDownNs_ = 0;
    int64_t lastCallNs_ = 0;
    Point point_;
};

/// Reports, in the state "began", one finger that has been held still, and reports again when it lifts.
/// It is constructed, fed and destroyed on one thread, on which its timer fires.
class LongTapGestureRecognizer final : public GestureRecognizer {
public:
    LongTapGestureRecognizer();
    ~LongTapGestureRecognizer() override;

    [[nodiscard]] Type getType() const override { return Type::LONG_TAP; }
    [[nodiscard]] Point getPoint() const { return point_; }

private:
    void touchesBegan(Points points, int64_t timeNs) override;
    void touchesMoved(Points points, int64_t timeNs) override;
    void touchesEnded(Points points, int64_t timeNs) override;
    void touchesCancelled() override;

    void handleTimerFired();
    void cancelTimer();

    const float tolerance2_;
    Point point_;
    KDTimer* timer_ = nullptr;
    Pal::EventSubscription timerEvents_;
};
