#include "pal/core/SystemLog.h"

#include "pal/core/CoreClass.h"
#include "pal/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace {

constexpr mode_t LOG_PERMISSIONS = 0600;

std::atomic<int> logFile{-1};

/// One write a line: an appending file keeps the lines of several threads whole.
void writeLine(std::string_view line)
{
    std::string text(line);
    text += '\n';
    // A line that the medium cannot take is dropped: logging has no failure path.
    [[maybe_unused]] const ssize_t written = write(logFile.load(), text.data(), text.size());
}

} // namespace

void palSystemLogInit()
{
    const std::string path = Pal::callCore<std::string>("getSystemLog", "()Ljava/lang/String;");
    if (path.empty())
        return;
    const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, LOG_PERMISSIONS);
    if (file < 0)
        return;
    logFile = file;
    Pal::setLogSink(writeLine);
}

void palSystemLogDone()
{
    const int file = logFile.exchange(-1);
    if (file < 0)
        return;
    Pal::setLogSink(nullptr);
    close(file);
}
