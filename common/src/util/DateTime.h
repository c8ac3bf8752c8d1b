#pragma once

#include <cstdint>
#include <string>

namespace Util {

enum class DateTimeFormat {
    HOURS_MINUTES = 0, ///< 17:05
    ISO_8601 = 1,      ///< 2013-07-19T17:05:09Z
    COMPACT = 2,       ///< 19072013:170509
};

/// Prints seconds since the epoch, as local time or as UTC.
std::string formatDateTime(int64_t seconds, DateTimeFormat format, bool local);

/// Reads a UTC time; what the format lacks is taken from the present moment. False leaves `seconds` alone.
bool parseDateTime(const std::string& text, DateTimeFormat format, int64_t& seconds);

} // namespace Util
