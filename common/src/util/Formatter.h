#pragma once

#include "common/src/util/StringLocalizer.h"

#include <string>
#include <vector>

namespace Util {

/// Words distances and durations for the user, rounding them up to steps that grow with the value.
class Formatter {
public:
    using TextTable = std::string (*)(LocalizationID);

    static std::string distanceToString(double metres, TextTable texts = StringLocalizer::getStringByID);
    static std::string timeToString(double seconds, TextTable texts = StringLocalizer::getStringByID);

    /// Numbers and units in turn, for a caller that lays them out itself.
    static std::vector<std::string> distanceToParts(double metres, TextTable texts = StringLocalizer::getStringByID);
    static std::vector<std::string> timeToParts(double seconds, TextTable texts = StringLocalizer::getStringByID);
};

} // namespace Util
