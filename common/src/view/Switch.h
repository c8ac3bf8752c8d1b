#pragma once

#include "pal/vboost/vboost.h"

namespace Redraw {
class RedrawUse;
}

/// Runs between off and on over a fixed time, and keeps the frames coming while it runs. Main thread only.
class Switch {
public:
    enum class State { OFF, TURNING_ON, TURNING_OFF, ON };

    static constexpr int DEFAULT_DURATION_MS = 500;

    [[nodiscard]] static constexpr State stateOf(bool on) { return on ? State::ON : State::OFF; }

    explicit Switch(int durationMs = DEFAULT_DURATION_MS, State state = State::OFF);

    /// Jumps to `state`, or starts turning toward it from the current phase.
    void switchTo(State state, bool immediate);
    void toggle();

    /// Jumps back to the state it was constructed in.
    void reset() { switchTo(initialState_, true); }

    void update(int ms);

    [[nodiscard]] State getState() const { return state_; }

    /// ON or OFF: where it is, or where it is heading.
    [[nodiscard]] State getFinalState() const { return stateOf(state_ == State::ON || state_ == State::TURNING_ON); }
    [[nodiscard]] bool isMoving() const { return state_ == State::TURNING_ON || state_ == State::TURNING_OFF; }

    /// From 0 (fully off) to the duration (fully on).
    [[nodiscard]] int getPhase() const { return phaseMs_; }
    [[nodiscard]] int getDuration() const { return durationMs_; }

    /// The phase as a whole number from 0 to `scale`; 255 gives an alpha.
    [[nodiscard]] int getScaledPhase(int scale) const { return phaseMs_ * scale / durationMs_; }

private:
    State state_ = State::OFF;
    State initialState_;
    int durationMs_;
    int phaseMs_ = 0;
    vboost::shared_ptr<Redraw::RedrawUse> redrawUse_;
};
