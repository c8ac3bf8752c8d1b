#include "common/src/view/Switch.h"

#include "common/src/view/Redraw.h"

#include <algorithm>

Switch::Switch(int durationMs, State state) : initialState_(state), durationMs_(durationMs)
{
    reset();
}

void Switch::switchTo(State state, bool immediate)
{
    if (immediate) {
        state_ = state;
        phaseMs_ = state == State::OFF ? 0 : durationMs_;
        redrawUse_.reset();
        return;
    }
    if (state == State::OFF && state_ != State::OFF)
        state_ = State::TURNING_OFF;
    else if (state == State::ON && state_ != State::ON)
        state_ = State::TURNING_ON;
    update(0);
}

void Switch::toggle()
{
    switchTo(stateOf(getFinalState() == State::OFF), false);
}

void Switch::update(int ms)
{
    if (state_ == State::TURNING_ON) {
        phaseMs_ += std::min(ms, durationMs_ - phaseMs_);
        if (phaseMs_ == durationMs_)
            state_ = State::ON;
    } else if (state_ == State::TURNING_OFF) {
        phaseMs_ -= std::min(ms, phaseMs_);
        if (phaseMs_ == 0)
            state_ = State::OFF;
    }

    if (!isMoving())
        redrawUse_.reset();
    else if (!redrawUse_)
        redrawUse_ = vboost::make_shared<Redraw::RedrawUse>();
}
