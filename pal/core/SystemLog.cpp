#include "pal/core/SystemLog.h"

#include "pal/core/CoreClass.h"
#include "pal/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr mode_t LOG_PERMISSIONS = 0600;
/// A phone keeps its log in a ring of fixed size, so a long life fills no medium: once the file holds this much, it
/// becomes the previous part, which replaces the one before, and the log goes on in a new file.
constexpr off_t LOG_PART_BYTES = 1024 * 1024;
constexpr const char* PREVIOUS_PART_SUFFIX = ".1";

std::atomic<int> logFile{-1};
/// Set before the sink and read only by it, which runs under the log's lock.
std::string logPath;
off_t logBytes = 0;

int openLog(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, LOG_PERMISSIONS);
}

off_t sizeOf(int file)
{
    struct stat status {};
    return fstat(file, &status) == 0 ? status.st_size : 0;
}

/// Where the new file cannot be made, the log goes on in the full one.
void startNewPart()
{
    if (std::rename(logPath.c_str(), (logPath + PREVIOUS_PART_SUFFIX).c_str()) != 0)
        return;
    const int file = openLog(logPath);
    if (file < 0)
        return;
    close(logFile.exchange(file));
    logBytes = 0;
}

/// A line break or another control character in a name that outside input gave, such as an archive's entry, would
/// write a line of its own, which a reader of the log takes for the engine's; each is written as \xNN.
std::string escaped(std::string_view line)
{
    constexpr std::string_view HEX_DIGITS = "0123456789abcdef";
    std::string text;
    text.reserve(line.size() + 1);
    for (const char c : line) {
        const unsigned int byte = static_cast<unsigned char>(c);
        if ((byte < 0x20U && byte != '\t') || byte == 0x7fU) {
            text += "\\x";
            text += HEX_DIGITS[byte >> 4U];
            text += HEX_DIGITS[byte & 0xfU];
        } else {
            text += c;
        }
    }
    return text;
}

/// One write a line: an appending file keeps the lines of several threads whole.
void writeLine(std::string_view line)
{
    if (logFile.load() < 0)
        return;
    std::string text = escaped(line);
    text += '\n';
    if (logBytes > 0 && logBytes + static_cast<off_t>(text.size()) > LOG_PART_BYTES)
        startNewPart();
    // A line that the medium cannot take is dropped: logging has no failure path.
    if (const ssize_t written = write(logFile.load(), text.data(), text.size()); written > 0)
        logBytes += written;
}

} // namespace

void palSystemLogInit()
{
    const std::string path = Pal::callCore<std::string>("getSystemLog", "()Ljava/lang/String;");
    if (path.empty())
        return;
    const int file = openLog(path);
    if (file < 0)
        return;
    logPath = path;
    logBytes = sizeOf(file);
    logFile = file;
    Pal::setLogSink(writeLine);
}

void palSystemLogDone()
{
    if (logFile.load() < 0)
        return;
    // Once the sink is gone no thread writes to the file any more.
    Pal::setLogSink(nullptr);
    close(logFile.exchange(-1));
}
