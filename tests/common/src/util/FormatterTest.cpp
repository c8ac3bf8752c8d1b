/*
 * Checks how distances and durations are rounded and split into number and unit. The formatter
 * asks a function for its wording, and the tests pass in a small English table, so the expected
 * texts depend on no platform resources. The last test passes no function and looks at what is
 * left.
 */
#include "common/src/util/Formatter.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Util::Formatter;
using Parts = std::vector<std::string>;

// The id is used as an index, so the table must keep the order of the enumeration. An id beyond
// its end throws.
std::string english(Util::LocalizationID id)
{
    const std::array texts = {"%g min", "%g h %g min", "%g h", "%g d %g h", "%g d", "%g m", "%.1f km",
                              "%g km",  "min",         "%g",   "h",         "%g",   "d",    "%g",
                              "m",      "%g",          "km",   "%.1f",      "km",   "%g"};
    return texts.at(static_cast<std::size_t>(id));
}

TEST(Formatter, RoundsDistancesUp)
{
    // The step grows with the distance: 10 m up to 100 m, 100 m up to 10 km, then whole
    // kilometres.
    const std::pair<double, const char*> cases[] = {
        {0, "0 m"},       {55, "60 m"},     {100, "100 m"},   {101, "200 m"},  {900, "900 m"},  {901, "1 km"},
        {1100, "1.1 km"}, {1234, "1.3 km"}, {9900, "9.9 km"}, {9901, "10 km"}, {12345, "13 km"}};
    for (const auto& [metres, text] : cases)
        EXPECT_EQ(Formatter::distanceToString(metres, english), text) << metres;
    // Exact tenths must stay as they are; a tiny floating-point excess would push 1100 m up to 1.2
    // km.
    for (int tenths = 10; tenths < 100; ++tenths) {
        const std::string fraction = tenths % 10 == 0 ? "" : '.' + std::to_string(tenths % 10);
        EXPECT_EQ(Formatter::distanceToString(tenths * 100, english), std::to_string(tenths / 10) + fraction + " km");
    }

    // Parts keep the decimal of "1.0", which the joined text drops.
    EXPECT_EQ(Formatter::distanceToParts(901, english), (Parts{"1.0", "km"}));
    EXPECT_EQ(Formatter::distanceToParts(12345, english), (Parts{"13", "km"}));
}

TEST(Formatter, RoundsDurationsUp)
{
    // Steps are 5 minutes above half an hour, 10 minutes above an hour, and whole days from three
    // days up: 259201 s is one second over three days and gives four.
    const std::pair<double, const char*> cases[] = {{59, "1 min"},          {1799, "30 min"}, {1801, "35 min"},
                                                    {3300, "55 min"},       {3301, "1 h"},    {3660, "1 h 10 min"},
                                                    {85800, "23 h 50 min"}, {85801, "1 d"},   {90000, "1 d 1 h"},
                                                    {259199, "3 d"},        {259201, "4 d"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Formatter::timeToString(seconds, english), text) << seconds;
    EXPECT_EQ(Formatter::timeToParts(7200, english), (Parts{"2", "h"}));
    EXPECT_EQ(Formatter::timeToParts(3660, english), (Parts{"1", "h", "10", "min"}));
}

TEST(Formatter, LeavesTheWordingToJava)
{
    EXPECT_EQ(Formatter::distanceToString(1234), "");
    // The texts are empty, but their number still shows that 3660 s needs two values and two
    // units.
    EXPECT_EQ(Formatter::timeToParts(3660), Parts(4));
}

} // namespace
