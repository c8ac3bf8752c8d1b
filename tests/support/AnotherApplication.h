#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace Testing {

// What another application does to a folder that it shares with the engine: each runs the tool in a process of its
// own, as that application would, creates the folders on the way and fails the test when the tool fails.

/// `ln -s TARGET LINK`
void plantLink(const std::filesystem::path& target, const std::filesystem::path& link);

/// `mkfifo PIPE`
void plantPipe(const std::filesystem::path& pipe);

/// Bounds the time that the engine may wait on a planted pipe, so that a test fails rather than hangs. When the bound
/// passes before the watch ends, the watch opens the pipe's other end, which releases whoever waits on it.
class PipeWatch {
public:
    explicit PipeWatch(std::filesystem::path pipe, std::chrono::seconds bound = std::chrono::seconds(10));
    ~PipeWatch();
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    /// Whether the bound passed, so far.
    [[nodiscard]] bool expired() const;

private:
    std::filesystem::path pipe_;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    bool ending_ = false;
    bool expired_ = false;
    int otherEnd_ = -1;
    std::thread watcher_;
};

} // namespace Testing
