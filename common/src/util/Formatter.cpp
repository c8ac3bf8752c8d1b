#include "common/src/util/Formatter.h"

#include "pal/core/Text.h"

#include <array>
#include <cmath>
#include <optional>

namespace Util {
namespace {

using ID = LocalizationID;

constexpr std::size_t TEXT_BUFFER_BYTES = 128;

struct Unit {
    int size; ///< In metres or seconds.
    ID number;
    ID word;
};

constexpr Unit METRE{1, ID::METRES_NUMBER, ID::METRES_UNIT};
constexpr Unit FRACTIONAL_KILOMETRE{1000, ID::FRACTIONAL_KILOMETRES_NUMBER, ID::FRACTIONAL_KILOMETRES_UNIT};
constexpr Unit KILOMETRE{1000, ID::WHOLE_KILOMETRES_NUMBER, ID::WHOLE_KILOMETRES_UNIT};
constexpr Unit MINUTE{60, ID::MINUTES_NUMBER, ID::MINUTES_UNIT};
constexpr Unit HOUR{3600, ID::HOURS_NUMBER, ID::HOURS_UNIT};
constexpr Unit DAY{86400, ID::DAYS_NUMBER, ID::DAYS_UNIT};

/// How the values of one range are worded.
struct Wording {
    Unit unit;
    double step;
    ID text;
    std::optional<ID> textWithRest; ///< For a fraction, or for what the larger unit leaves over.
    std::optional<Unit> largerUnit;
};

Wording distanceWording(double metres)
{
    if (metres <= 900)
        return {METRE, metres < 100 ? 10.0 : 100.0, ID::DISTANCE_METRES};
    if (metres <= 9900)
        return {FRACTIONAL_KILOMETRE, 0.1, ID::DISTANCE_WHOLE_KILOMETRES, ID::DISTANCE_FRACTIONAL_KILOMETRES};
    return {KILOMETRE, 1, ID::DISTANCE_WHOLE_KILOMETRES};
}

Wording timeWording(double seconds)
{
    if (seconds <= 55 * MINUTE.size)
        return {MINUTE, seconds < 30 * MINUTE.size ? 1.0 : 5.0, ID::DURATION_MINUTES};
    if (seconds <= DAY.size - 10 * MINUTE.size)
        return {MINUTE, 10, ID::DURATION_HOURS, ID::DURATION_HOURS_MINUTES, HOUR};
    if (seconds < 3 * DAY.size)
        return {HOUR, 1, ID::DURATION_DAYS, ID::DURATION_DAYS_HOURS, DAY};
    return {DAY, 1, ID::DURATION_DAYS};
}

std::string toString(double amount, const Wording& wording, TextTable texts)
{
    const auto& [unit, step, text, textWithRest, larger] = wording;
    const ID withRest = textWithRest.value_or(text);
    return larger ? format(amount / unit.size, step, larger->size / unit.size, withRest, text, texts)
                  : format(amount / unit.size, step, text, withRest, texts);
}

std::vector<std::string> toParts(double amount, const Wording& wording, TextTable texts)
{
    const Unit& unit = wording.unit;
    if (const auto& larger = wording.largerUnit) {
        return parts(amount / unit.size, wording.step, larger->size / unit.size, larger->number, larger->word,
                     unit.number, unit.word, texts);
    }
    return parts(amount / unit.size, wording.step, unit.number, unit.word, texts);
}

/// A tenth has no exact double: without the allowance, 1.1 would be a little over eleven steps and become 1.2.
double roundUp(double value, double step)
{
    constexpr double ALLOWANCE = 1 - 1e-12;
    return std::ceil(value / step * ALLOWANCE) * step;
}

struct Division {
    double quotient;
    double rest;
};

Division divide(double value, int divisor)
{
    const double quotient = std::floor(value / divisor);
    return {quotient, value - quotient * divisor};
}

/// A text that takes only one number ignores the second.
std::string internal_format(TextTable texts, ID id, double first, double second = 0)
{
    std::array<char, TEXT_BUFFER_BYTES> text{};
    kdSprintf_s(text.data(), text.size(), texts(id).c_str(), first, second);
    return text.data();
}

} // namespace

std::string format(double value, double step, ID id, TextTable texts)
{
    return internal_format(texts, id, roundUp(value, step));
}

std::string format(double value, double step, ID whole, ID fractional, TextTable texts)
{
    const double rounded = roundUp(value, step);
    return internal_format(texts, rounded == std::floor(rounded) ? whole : fractional, rounded);
}

std::string format(double value, double step, int divisor, ID withRemainder, ID withoutRemainder, TextTable texts)
{
    const auto [quotient, rest] = divide(roundUp(value, step), divisor);
    return internal_format(texts, rest < step ? withoutRemainder : withRemainder, quotient, rest);
}

std::vector<std::string> parts(double value, double step, ID number, ID unit, TextTable texts)
{
    return {format(value, step, number, texts), texts(unit)};
}

std::vector<std::string> parts(double value, double step, int divisor, ID bigNumber, ID bigUnit, ID smallNumber,
                               ID smallUnit, TextTable texts)
{
    const auto [quotient, rest] = divide(roundUp(value, step), divisor);
    std::vector<std::string> pieces{internal_format(texts, bigNumber, quotient), texts(bigUnit)};
    if (rest >= step)
        pieces.insert(pieces.end(), {internal_format(texts, smallNumber, rest), texts(smallUnit)});
    return pieces;
}

std::string Formatter::distanceToString(double metres, TextTable texts)
{
    return toString(metres, distanceWording(metres), texts);
}

std::string Formatter::timeToString(double seconds, TextTable texts)
{
    return toString(seconds, timeWording(seconds), texts);
}

std::vector<std::string> Formatter::distanceToParts(double metres, TextTable texts)
{
    return toParts(metres, distanceWording(metres), texts);
}

std::vector<std::string> Formatter::timeToParts(double seconds, TextTable texts)
{
    return toParts(seconds, timeWording(seconds), texts);
}

} // namespace Util
