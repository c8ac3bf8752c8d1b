#include "common/src/simulator/Ticker.h"

#include <algorithm>
#include <utility>

namespace Simulator {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds PERIOD{100};

} // namespace

Ticker::Ticker(std::function<void(Pal::Nanoseconds)> onTick) : onTick_(std::move(onTick)), timer_([this] { tick(); }) {}

Ticker::Share Ticker::takeShare()
{
    Share share = shares_.lock();
    if (!share) {
        share = Share(&timer_, [](Util::Timer* timer) { timer->cancel(); });
        shares_ = share;
        timer_.start(Util::Timer::PERIODIC, PERIOD);
        lastTick_ = Pal::now();
    }
    return share;
}

void Ticker::tick()
{
    const Pal::Nanoseconds now = Pal::now();
    const auto elapsed = std::chrono::duration_cast<milliseconds>(now - std::exchange(lastTick_, now));
    onTick_(std::max(elapsed, milliseconds::zero()));
}

} // namespace Simulator
