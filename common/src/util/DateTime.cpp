#include "common/src/util/DateTime.h"

#include "pal/core/Clock.h"
#include "pal/core/Text.h"

#include <cstdio>
#include <ctime>

namespace Util {
namespace {

constexpr int BASE_YEAR = 1900;

std::tm split(int64_t seconds, bool local)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    return (local ? localtime_r(&time, &fields) : gmtime_r(&time, &fields)) ? fields : std::tm{};
}

bool scan(const char* text, DateTimeFormat format, std::tm& fields)
{
    int year = 0;
    int month = 0;
    int count = 0;
    switch (format) {
    case DateTimeFormat::HOURS_MINUTES:
        fields = split(kdTime(nullptr), false);
        return std::sscanf(text, "%02d:%02d", &fields.tm_hour, &fields.tm_min) == 2;
    case DateTimeFormat::ISO_8601:
        count = std::sscanf(text, "%04d-%02d-%02dT%02d:%02d:%02dZ", &year, &month, &fields.tm_mday, &fields.tm_hour,
                            &fields.tm_min, &fields.tm_sec);
        break;
    case DateTimeFormat::COMPACT:
        count = std::sscanf(text, "%02d%02d%04d:%02d%02d%02d", &fields.tm_mday, &month, &year, &fields.tm_hour,
                            &fields.tm_min, &fields.tm_sec);
        break;
    }
    fields.tm_year = year - BASE_YEAR;
    fields.tm_mon = month - 1;
    return count == 6;
}

} // namespace

std::string formatDateTime(int64_t seconds, DateTimeFormat format, bool local)
{
    const std::tm fields = split(seconds, local);
    const long long year = static_cast<long long>(fields.tm_year) + BASE_YEAR;
    const int month = fields.tm_mon + 1;
    switch (format) {
    case DateTimeFormat::HOURS_MINUTES:
        return Text::format("%02d:%02d", fields.tm_hour, fields.tm_min);
    case DateTimeFormat::ISO_8601:
        return Text::format("%04lld-%02d-%02dT%02d:%02d:%02dZ", year, month, fields.tm_mday, fields.tm_hour,
                            fields.tm_min, fields.tm_sec);
    case DateTimeFormat::COMPACT:
        return Text::format("%02d%02d%04lld:%02d%02d%02d", fields.tm_mday, month, year, fields.tm_hour, fields.tm_min,
                            fields.tm_sec);
    }
    return {};
}

bool parseDateTime(const std::string& text, DateTimeFormat format, int64_t& seconds)
{
    std::tm fields{};
    if (!scan(text.c_str(), format, fields))
        return false;
    seconds = timegm(&fields);
    return true;
}

} // namespace Util
