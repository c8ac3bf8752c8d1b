#include "common/src/util/Formatter.h"

#include "pal/core/Text.h"

#include <array>
#include <cmath>

namespace Util {

namespace {

using ID = LocalizationID;

constexpr std::size_t TEXT_BUFFER_BYTES = 128;

struct Unit {
    double size; ///< In metres or seconds.
    ID number;
    ID word;
};

constexpr Unit METRES{1, ID::METRES_NUMBER, ID::METRES_UNIT};
constexpr Unit FRACTIONAL_KILOMETRES{1000, ID::FRACTIONAL_KILOMETRES_NUMBER, ID::FRACTIONAL_KILOMETRES_UNIT};
constexpr Unit WHOLE_KILOMETRES{1000, ID::WHOLE_KILOMETRES_NUMBER, ID::WHOLE_KILOMETRES_UNIT};
constexpr Unit MINUTES{60, ID::MINUTES_NUMBER, ID::MINUTES_UNIT};
constexpr Unit HOURS{3600, ID::HOURS_NUMBER, ID::HOURS_UNIT};
constexpr Unit DAYS{86400, ID::DAYS_NUMBER, ID::DAYS_UNIT};

struct Amount {
    double count;
    Unit unit;
};

/// A rounded value as one or two amounts, and the text that words them together.
struct Phrase {
    ID text;
    std::vector<Amount> amounts;
};

/// Rounding comes before the change of unit: a tenth of a kilometre has no exact double, 100 metres have.
double roundUp(double value, double step)
{
    return std::ceil(value / step) * step;
}

Phrase inOneUnit(double value, const Unit& unit, ID text)
{
    return {text, {{value / unit.size, unit}}};
}

Phrase inTwoUnits(double value, const Unit& big, const Unit& small, ID withRest, ID withoutRest)
{
    const double rest = std::fmod(value, big.size);
    if (rest == 0)
        return inOneUnit(value, big, withoutRest);
    return {withRest, {{(value - rest) / big.size, big}, {rest / small.size, small}}};
}

Phrase distancePhrase(double metres)
{
    if (metres <= 900)
        return inOneUnit(roundUp(metres, metres < 100 ? 10 : 100), METRES, ID::DISTANCE_METRES);
    if (metres > 9900)
        return inOneUnit(roundUp(metres, WHOLE_KILOMETRES.size), WHOLE_KILOMETRES, ID::DISTANCE_WHOLE_KILOMETRES);

    const double rounded = roundUp(metres, 100);
    const bool whole = std::fmod(rounded, WHOLE_KILOMETRES.size) == 0;
    return inOneUnit(rounded, FRACTIONAL_KILOMETRES,
                     whole ? ID::DISTANCE_WHOLE_KILOMETRES : ID::DISTANCE_FRACTIONAL_KILOMETRES);
}

Phrase timePhrase(double seconds)
{
    constexpr double MINUTE = MINUTES.size;
    if (seconds <= 55 * MINUTE)
        return inOneUnit(roundUp(seconds, seconds < 30 * MINUTE ? MINUTE : 5 * MINUTE), MINUTES, ID::DURATION_MINUTES);
    if (seconds <= DAYS.size - 10 * MINUTE)
        return inTwoUnits(roundUp(seconds, 10 * MINUTE), HOURS, MINUTES, ID::DURATION_HOURS_MINUTES,
                          ID::DURATION_HOURS);
    if (seconds < 3 * DAYS.size)
        return inTwoUnits(roundUp(seconds, HOURS.size), DAYS, HOURS, ID::DURATION_DAYS_HOURS, ID::DURATION_DAYS);
    return inOneUnit(roundUp(seconds, DAYS.size), DAYS, ID::DURATION_DAYS);
}

/// A format that takes only one number ignores the second.
std::string print(const std::string& format, double first, double second = 0)
{
    std::array<char, TEXT_BUFFER_BYTES> text{};
    kdSprintf_s(text.data(), text.size(), format.c_str(), first, second);
    return text.data();
}

std::string toString(const Phrase& phrase, Formatter::TextTable texts)
{
    return print(texts(phrase.text), phrase.amounts.front().count, phrase.amounts.back().count);
}

std::vector<std::string> toParts(const Phrase& phrase, Formatter::TextTable texts)
{
    std::vector<std::string> parts;
    for (const Amount& amount : phrase.amounts) {
        parts.push_back(print(texts(amount.unit.number), amount.count));
        parts.push_back(texts(amount.unit.word));
    }
    return parts;
}

} // namespace

std::string Formatter::distanceToString(double metres, TextTable texts)
{
    return toString(distancePhrase(metres), texts);
}

std::string Formatter::timeToString(double seconds, TextTable texts)
{
    return toString(timePhrase(seconds), texts);
}

std::vector<std::string> Formatter::distanceToParts(double metres, TextTable texts)
{
    return toParts(distancePhrase(metres), texts);
}

std::vector<std::string> Formatter::timeToParts(double seconds, TextTable texts)
{
    return toParts(timePhrase(seconds), texts);
}

} // namespace Util
