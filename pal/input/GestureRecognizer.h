#pragma once

#include "pal/vboost/vboost.h"

#include <cstdint>
#include <span>

/// A state machine that watches the touches for one kind of gesture and reports through one callback, in which the
/// owner reads its state and values. Recognizers know nothing of each other.
class GestureRecognizer {
public:
    /// In surface pixels.
    struct Point {
        float x = 0;
        float y = 0;

        Point operator+(Point other) const { return {x + other.x, y + other.y}; }
        Point operator-(Point other) const { return {x - other.x, y - other.y}; }
        Point operator/(float divisor) const { return {x / divisor, y / divisor}; }
        [[nodiscard]] float squaredLength() const { return x * x + y * y; }
    };
    using Points = std::span<const Point>;

    enum class Type { PAN, PINCH, TAP, ROTATION, INCLINE, LONG_TAP };
    enum class State { POSSIBLE, BEGAN, CHANGED, ENDED, CANCELLED, FAILED };
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };

    /// Only the pan recognizer ever reports a fling.
    enum class Report { PLAIN, FLING };
    using Callback = vboost::callback<void(Report)>;

    GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    virtual ~GestureRecognizer() = default;

    [[nodiscard]] virtual Type getType() const = 0;
    [[nodiscard]] State getState() const { return state_; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isRunning() const { return state_ == State::BEGAN || state_ == State::CHANGED; }

    void setCallback(Callback callback) { callback_ = callback; }
    void enable() { enabled_ = true; }

    /// The recognizer drops its gesture and ignores all touches until it is enabled.
    void disable();

    virtual void handle(Phase phase, Points points, int64_t timeNs);

protected:
    /// Touches that are closer in time than this give no speed.
    static constexpr int64_t MIN_SAMPLE_INTERVAL_NS = 10'000;
    static constexpr double NS_PER_SECOND = 1e9;

    virtual void touchesBegan(Points points, int64_t timeNs) = 0;
    virtual void touchesMoved(Points points, int64_t timeNs) = 0;
    virtual void touchesEnded(Points points, int64_t timeNs) = 0;
    virtual void touchesCancelled() = 0;

    void setState(State state) { state_ = state; }
    void notify(Report kind = Report::PLAIN) const { callback_(kind); }

    /// Changes the state and tells the owner.
    void report(State state);

private:
    bool enabled_ = true;
    State state_ = State::POSSIBLE;
    Callback callback_;
};

namespace GestureRecognizerUtils {

/// Not finite for no points.
GestureRecognizer::Point centroid(GestureRecognizer::Points points);

/// How far the point of `a` that is farthest from all of `b` lies from its nearest one, squared.
float calcDistanceBetweenTwoSetOfPoints2(GestureRecognizer::Points a, GestureRecognizer::Points b);

/// The square of what `pixels` on a screen of 240 dots per inch come to on this screen.
float squaredLengthOnScreen(float pixels);

} // namespace GestureRecognizerUtils
