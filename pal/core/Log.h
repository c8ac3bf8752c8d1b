#pragma once

#include <cstdarg>
#include <functional>
#include <string_view>

/// Formats one line of at most 1,023 bytes and hands it to the sink. Any thread.
[[gnu::format(printf, 1, 2)]] void kdLogFormatMessage(const char* format, ...);
[[gnu::format(printf, 1, 0)]] void kdLogFormatMessageVargs(const char* format, va_list args);

namespace Pal {

/// Gets one line at a time, on the thread that logged it; it must not log.
using LogSink = std::function<void(std::string_view line)>;

/// There is none until the platform starts and makes the system log the sink (pal/core/SystemLog.h). The lines carry
/// identifiers and wifi lists, so no sink sends them beyond the application. Returns the sink it replaces.
LogSink setLogSink(LogSink sink);

} // namespace Pal
