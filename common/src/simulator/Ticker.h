#pragma once

#include "common/src/util/Timer.h"
#include "pal/core/Clock.h"

#include <memory>

namespace Simulator {

/// Drives the players and the recorder, ten times a second and only while one of them holds a share of it.
/// It outlives its shares, and is used on the thread that made it.
class Ticker {
public:
    using Share = std::shared_ptr<void>;

    /// `onTick` gets the time since the previous tick in whole milliseconds, and never a negative one.
    explicit Ticker(std::function<void(Pal::Nanoseconds)> onTick);

    [[nodiscard]] Share takeShare();

private:
    void tick();

    std::function<void(Pal::Nanoseconds)> onTick_;
    std::weak_ptr<void> shares_;
    Pal::Nanoseconds lastTick_{};
    Util::Timer timer_;
};

} // namespace Simulator
