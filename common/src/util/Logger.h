#pragma once

/// The engine's one logging entry point. Callable from any thread.
class Logger {
public:
    enum Level { LEVEL_ERROR = 0, LEVEL_WARNING = 1, LEVEL_INFO = 2, LEVEL_DEBUG = 3, LEVEL_TRACE = 4 };

    /// The highest level that reaches the platform's log sink.
    static constexpr Level level = LEVEL_DEBUG;

    [[gnu::format(printf, 2, 3)]] static void log(Level messageLevel, const char* format, ...);
};
