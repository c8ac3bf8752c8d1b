#pragma once

#include <string>

namespace Util {

/// Names a localised text. Texts with numbers are printf formats whose arguments are all doubles.
enum class LocalizationID {
    DURATION_MINUTES = 0,
    DURATION_HOURS_MINUTES = 1,
    DURATION_HOURS = 2,
    DURATION_DAYS_HOURS = 3,
    DURATION_DAYS = 4,
    DISTANCE_METRES = 5,
    DISTANCE_FRACTIONAL_KILOMETRES = 6,
    DISTANCE_WHOLE_KILOMETRES = 7,
    MINUTES_UNIT = 8,
    MINUTES_NUMBER = 9,
    HOURS_UNIT = 10,
    HOURS_NUMBER = 11,
    DAYS_UNIT = 12,
    DAYS_NUMBER = 13,
    METRES_UNIT = 14,
    METRES_NUMBER = 15,
    FRACTIONAL_KILOMETRES_UNIT = 16,
    FRACTIONAL_KILOMETRES_NUMBER = 17,
    WHOLE_KILOMETRES_UNIT = 18,
    WHOLE_KILOMETRES_NUMBER = 19,
    NO_MANOEUVRE = 20,
    ROUTE_WITH_TRAFFIC = 22,
    ROUTE_WITHOUT_TRAFFIC = 23,
    FIRST_MANOEUVRE = 24, ///< Of action code 1; the codes up to 11 follow.
    LAST_MANOEUVRE = 35,  ///< Of action code 16.
    MANOEUVRE_EXIT = 36,
};

class StringLocalizer {
public:
    /// Always empty: the localised texts live on the Java side.
    static std::string getStringByID(LocalizationID /*id*/) { return {}; }
};

} // namespace Util
