#pragma once

#include <cstddef>
#include <limits>

namespace Pal {

constexpr std::size_t KIB = 1024;
constexpr std::size_t MIB = 1024 * KIB;

/// The most bytes that one kind of outside data may fill in memory: a reply body, or what it inflates to. Each kind
/// has its own, far above its real size, so that a broken or hostile server can neither exhaust the memory nor stall
/// the thread that holds the data. Any thread.
struct SizeCap {
    /// Data that is not held in memory, such as a download that goes to a file.
    static constexpr std::size_t UNCAPPED = std::numeric_limits<std::size_t>::max();

    /// Names the kind in the log line, as "map list reply".
    const char* kind;
    std::size_t bytes;

    /// False, with a log line that names the kind, when `size` bytes are more than the cap.
    [[nodiscard]] bool admits(std::size_t size) const;
};

} // namespace Pal
