/*
 * Formats log lines on the calling thread and passes them to one replaceable sink under a mutex,
 * so that the sink never runs on two threads at once.
 */
#include "pal/core/Log.h"

#include "pal/core/Immortal.h"
#include "pal/core/Text.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

constexpr std::size_t LINE_BYTES = 1024;

struct Log {
    std::mutex mutex;
    Pal::LogSink sink;
    std::atomic<bool> hasSink{false};
};

} // namespace

void kdLogFormatMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    kdLogFormatMessageVargs(format, args);
    va_end(args);
}

void kdLogFormatMessageVargs(const char* format, va_list args)
{
    Log& log = Pal::immortal<Log>();
    // Spares the formatting and the lock while there is no sink.
    if (!log.hasSink)
        return;
    char line[LINE_BYTES] = "";
    kdVsprintf_s(line, sizeof line, format, args);

    const std::lock_guard lock(log.mutex);
    // Checked again under the lock, because the sink may have been taken away since the first
    // look.
    if (log.sink)
        log.sink(line);
}

Pal::LogSink Pal::setLogSink(LogSink sink)
{
    Log& log = immortal<Log>();
    const std::lock_guard lock(log.mutex);
    log.hasSink = sink != nullptr;
    return std::exchange(log.sink, std::move(sink));
}
