#pragma once

#include <algorithm>
#include <chrono>

namespace Network {

/// How long to wait before asking again for something that keeps failing: the first delay after the first failure,
/// twice as long after each further one, up to a cap. A success starts it afresh. Retries without end wait by it, and
/// so do requesters that ask again after the retry policy has given up or the reply was of no use. A value used on one
/// thread.
class RetryBackoff {
public:
    static constexpr std::chrono::milliseconds FIRST_DELAY = std::chrono::seconds(1);
    static constexpr std::chrono::milliseconds LONGEST_DELAY = std::chrono::minutes(2);

    RetryBackoff() = default;

    /// A first delay that the code or a server chose. One above the cap raises the cap to it, and a zero one is
    /// followed by FIRST_DELAY.
    explicit RetryBackoff(std::chrono::milliseconds first) : first_(first), longest_(std::max(first, LONGEST_DELAY)) {}

    /// Counts a failure, and returns the wait after it.
    std::chrono::milliseconds onFailure()
    {
        const std::chrono::milliseconds delay = next_;
        next_ = std::clamp(next_ * 2, FIRST_DELAY, longest_);
        return delay;
    }

    void onSuccess() { next_ = first_; }

private:
    std::chrono::milliseconds first_ = FIRST_DELAY;
    std::chrono::milliseconds longest_ = LONGEST_DELAY;
    std::chrono::milliseconds next_ = first_;
};

} // namespace Network
