#pragma once

#include "common/src/util/StringLocalizer.h"

#include <string>
#include <vector>

namespace Util {

using TextTable = std::string (*)(LocalizationID);

/// Each rounds the value up to a multiple of `step`, and prints it with a localised text of at most 127 bytes.
std::string format(double value, double step, LocalizationID id, TextTable texts = StringLocalizer::getStringByID);
std::string format(double value, double step, LocalizationID whole, LocalizationID fractional,
                   TextTable texts = StringLocalizer::getStringByID);
/// `divisor` of the value's units make a larger one, as 60 minutes make an hour.
std::string format(double value, double step, int divisor, LocalizationID withRemainder,
                   LocalizationID withoutRemainder, TextTable texts = StringLocalizer::getStringByID);

/// The same as numbers and units in turn, for a caller that lays them out itself.
std::vector<std::string> parts(double value, double step, LocalizationID number, LocalizationID unit,
                               TextTable texts = StringLocalizer::getStringByID);
std::vector<std::string> parts(double value, double step, int divisor, LocalizationID bigNumber, LocalizationID bigUnit,
                               LocalizationID smallNumber, LocalizationID smallUnit,
                               TextTable texts = StringLocalizer::getStringByID);

/// Words distances and durations for the user, rounding them up to steps that grow with the value.
class Formatter {
public:
    static std::string distanceToString(double metres, TextTable texts = StringLocalizer::getStringByID);
    static std::string timeToString(double seconds, TextTable texts = StringLocalizer::getStringByID);

    static std::vector<std::string> distanceToParts(double metres, TextTable texts = StringLocalizer::getStringByID);
    static std::vector<std::string> timeToParts(double seconds, TextTable texts = StringLocalizer::getStringByID);
};

} // namespace Util
