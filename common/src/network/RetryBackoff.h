#pragma once

#include "common/src/network/NetworkTaskRetryPolicy.h"

#include <algorithm>
#include <chrono>

namespace Network {

/// How long a requester waits before it asks again for something that keeps failing, after the retry policy has
/// given up or the reply was of no use: the policy's shortest delay after the first failure, twice as long after each
/// further one, up to a cap. A success starts it afresh.
class RetryBackoff {
public:
    static constexpr std::chrono::milliseconds FIRST_DELAY{NetworkTaskBasicRetryPolicy::MIN_DELAY_MS};
    static constexpr std::chrono::milliseconds LONGEST_DELAY = std::chrono::minutes(2);

    /// Counts a failure, and returns the wait after it.
    std::chrono::milliseconds onFailure()
    {
        const std::chrono::milliseconds delay = next_;
        next_ = std::min(next_ * 2, LONGEST_DELAY);
        return delay;
    }

    void onSuccess() { next_ = FIRST_DELAY; }

private:
    std::chrono::milliseconds next_ = FIRST_DELAY;
};

} // namespace Network
