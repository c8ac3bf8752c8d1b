/*
 * Compares computed sunrise, sunset and day length with known times, and checks the day-or-night
 * answer at places far from Greenwich. Times are in hours of universal time.
 */
#include "common/src/map/SunRiseSet.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

TEST(Sun, RisesAndSetsAtTheAlmanacsTimes)
{
    const Sun::Horizon equator{.longitude = 0, .latitude = 0};
    const Sun::RiseAndSet equinox = Sun::sunriset(2000y / March / 20, equator);
    EXPECT_NEAR(equinox.rise, 6.066, 0.001);
    EXPECT_NEAR(equinox.set, 18.180, 0.001);
    // The length is set less rise: 18.180 - 6.066 = 12.114.
    EXPECT_NEAR(Sun::daylen(2000y / March / 20, equator), 12.114, 0.002);

    const Sun::Horizon arctic{.longitude = 15, .latitude = 80};
    // Near the pole the sun may not cross the horizon at all; the course tells which case holds,
    // and the length becomes 24 or 0.
    EXPECT_EQ(Sun::sunriset(2013y / June / 21, arctic).course, Sun::Course::NEVER_DOWN);
    EXPECT_EQ(Sun::daylen(2013y / June / 21, arctic), 24);
    EXPECT_EQ(Sun::sunriset(2013y / December / 21, arctic).course, Sun::Course::NEVER_UP);
    EXPECT_EQ(Sun::daylen(2013y / December / 21, arctic), 0);
}

TEST(Sun, DaylightIsFoundAcrossMidnightOfUniversalTime)
{
    const sys_days midsummer = 2013y / June / 21;
    // Longitude 140 is 9 h 20 min ahead, so 22:00 is already 7:20 on the next local day.
    EXPECT_TRUE(Sun::isDay(midsummer + 22h, {.longitude = 140, .latitude = 35}));
    EXPECT_FALSE(Sun::isDay(midsummer + 15h, {.longitude = 140, .latitude = 35}));
    // Longitude -120 is 8 hours behind, so 1:00 is still 17:00 on the day before.
    EXPECT_TRUE(Sun::isDay(midsummer + 1h, {.longitude = -120, .latitude = 35}));
    EXPECT_FALSE(Sun::isDay(midsummer + 8h, {.longitude = -120, .latitude = 35}));

    for (hours hour = 0h; hour < 24h; ++hour) {
        EXPECT_TRUE(Sun::isDay(midsummer + hour, {.longitude = 100, .latitude = 80}));
        EXPECT_FALSE(Sun::isDay(midsummer + hour, {.longitude = 100, .latitude = -80}));
    }
}

} // namespace
