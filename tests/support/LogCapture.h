/*
 * Swaps the engine's log sink for one that appends each line and a newline to a string, and puts
 * the former sink back at the end.
 */
#pragma once

#include "pal/core/Log.h"

#include <mutex>
#include <string>

namespace Testing {

/// Collects the engine's log lines while it lives.
class LogCapture {
public:
    LogCapture()
        : previous_(Pal::setLogSink([this](std::string_view line) {
            const std::lock_guard lock(mutex_);
            text_.append(line).push_back('\n');
        }))
    {}

    ~LogCapture() { Pal::setLogSink(std::move(previous_)); }

    [[nodiscard]] std::string text() const
    {
        const std::lock_guard lock(mutex_);
        return text_;
    }

    [[nodiscard]] bool contains(std::string_view part) const { return text().find(part) != std::string::npos; }

private:
    mutable std::mutex mutex_;
    std::string text_;
    // Has to stay the last member: its initialiser installs the sink, which uses mutex_ and text_
    // as soon as another thread logs.
    Pal::LogSink previous_;
};

} // namespace Testing
