#pragma once

#include "common/src/jams/JamsStyleTable.h"
#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/network/RetryBackoff.h"
#include "common/src/util/Timer.h"

#include <atomic>

/// Fetches the styles of the jam lines, and goes on asking until it has them, ever less often while the server fails.
/// Main thread only, except `isLoaded`.
class JamsStyles {
public:
    /// Forgets the styles it has, and asks for those of that screen density.
    void init(bool hd);

    [[nodiscard]] bool isLoaded() const { return loaded_; }

    /// Empty until loaded.
    [[nodiscard]] const vboost::shared_ptr<const JamsStyleTable>& getTable() const { return table_; }

private:
    void request();
    void onRequestCompleted(const std::optional<IO::Bytes>& body);
    void retryLater();

    bool hd_ = false;
    std::atomic<bool> loaded_ = false;
    vboost::shared_ptr<const JamsStyleTable> table_;
    Network::NetworkTaskHolder request_;
    Network::RetryBackoff backoff_;
    Util::Timer retryTimer_{[this] { request(); }};
};
