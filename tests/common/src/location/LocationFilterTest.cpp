/*
 * Sends made-up fixes through the location filters and measures how far the result lies from where
 * it should be. A Fix is given in metres from latitude 52, longitude 20 and turns into a Location
 * when passed to a filter. Filters remember earlier fixes, so each test owns its filter and the
 * order of its calls is part of the case.
 */
#include "common/src/location/LocationFilter.h"

#include "common/src/location/LocationFilterKalman.h"
#include "common/src/math/CoordConversion.h"

#include <gtest/gtest.h>

namespace Location {
namespace {

// At latitude 52.
constexpr double METRES_PER_DEGREE_NORTH = 111'267;
// A degree of longitude shrinks towards the poles, so this factor holds only near latitude 52.
// Tests at other latitudes build their Location directly.
constexpr double METRES_PER_DEGREE_EAST = 68'678;

/// Degrees in single precision place a fix to within half a metre.
constexpr float METRE = 1;

// By default a fine fix with 10 m accuracy and neither speed nor course. Unnamed initialisers are
// east, north, second.
struct Fix {
    double east = 0;
    double north = 0;
    int second = 0;
    float speed = ABSENT;
    float course = ABSENT;
    float accuracy = 10;

    // Implicit, so that a Fix can go wherever a Location is expected. The nanoseconds are
    // multiplied in 64 bits, since 3 seconds would already overflow an int.
    operator Location() const
    {
        return Location::fromRaw({.latitude = static_cast<float>(52 + north / METRES_PER_DEGREE_NORTH),
                                  .longitude = static_cast<float>(20 + east / METRES_PER_DEGREE_EAST),
                                  .speed = speed,
                                  .course = course,
                                  .accuracy = accuracy,
                                  .precision = LocationPrecision::FINE,
                                  .time = second,
                                  .timestampNs = second * int64_t{1'000'000'000}});
    }
};

float distance(const Location& a, const Location& b)
{
    return CoordConversion::getDistance(a.latitude, a.longitude, b.latitude, b.longitude);
}

TEST(Location, WorldValuesConvertBackAndAbsentOnesStayAbsent)
{
    const Location original = Fix{.speed = 12, .course = 45, .accuracy = 25};
    Location location = original;
    // Wipes the raw half, leaving the world values as the sole source for updateRaw. The 7 shows
    // that extra is overwritten too, not left behind.
    static_cast<RawLocation&>(location) = {.extra = 7};
    location.updateRaw();
    EXPECT_LT(distance(location, original), 3 * METRE);
    EXPECT_NEAR(location.speed, 12, 0.05);
    EXPECT_NEAR(location.accuracy, 25, 0.05);
    EXPECT_EQ(location.course, 45);
    EXPECT_EQ(location.extra, ABSENT);

    Location unknown = Location::fromRaw(RawLocation::unknown);
    EXPECT_EQ(unknown.worldAccuracy, ABSENT);
    unknown.updateRaw();
    EXPECT_EQ(unknown.speed, ABSENT);
    EXPECT_EQ(unknown.course, ABSENT);
}

TEST(LocationFilter, CoarseFixesPassUntouchedAndUnusableOnesBecomeNoFix)
{
    LocationFilterAverage chain;
    (void)chain.filter(Fix{});
    // Two metres is within the jitter that the chain holds still, so an unchanged result proves
    // that the coarse fix went round the filters.
    Location coarse = Fix{.east = 2};
    coarse.precision = LocationPrecision::COARSE;
    EXPECT_EQ(chain.filter(coarse), coarse);
    EXPECT_EQ(chain.filter(Fix{.accuracy = ABSENT}), Location::fromRaw(RawLocation::unknown));
}

TEST(LocationFilter, JitterWithinHalfTheAccuracyHoldsStill)
{
    LocationFilterAverage chain;
    const Location first = chain.filter(Fix{});
    // Half of the 10 m accuracy is 5 m, and these lie 3.6 to 4 m from the first fix. Position and
    // speed stay put while the time moves on.
    for (const Fix& fix : {Fix{3, 2, 1}, Fix{-4, 0, 2}, Fix{0, -4, 3}, Fix{2, 3, 4}}) {
        const Location out = chain.filter(fix);
        EXPECT_EQ(distance(out, first), 0);
        EXPECT_EQ(out.speed, 0);
        EXPECT_EQ(out.time, fix.second);
        EXPECT_EQ(out.precision, LocationPrecision::COARSE) << "there is no course";
    }
}

TEST(LocationFilter, AStraightTrackGainsSpeedAndCourseAndAJumpIsNotAveraged)
{
    LocationFilterAverage chain;
    Location out;
    // Each second moves 15 m south and west: 21.2 m at a course of 225. The last three fixes, at
    // -105, -120 and -135, average to -120.
    for (int second = 0; second < 10; ++second)
        out = chain.filter(Fix{-15.0 * second, -15.0 * second, second});
    EXPECT_LT(distance(out, Fix{-120, -120}), METRE) << "the mean of the last three";
    EXPECT_NEAR(out.speed, 21.2, 1);
    EXPECT_NEAR(out.course, 225, 5);
    EXPECT_EQ(out.precision, LocationPrecision::FINE);

    // The averages still include the older fixes, which drag the result some 48 m away.
    EXPECT_GT(distance(chain.filter(Fix{-135, -55, 10}), Fix{-135, -55}), 20 * METRE) << "80 m is no jump";
    // A step of 100 m in the same second counts as a jump: the fix passes unaveraged, and speed
    // and course start afresh.
    out = chain.filter(Fix{-135, 45, 11});
    EXPECT_EQ(distance(out, Fix{-135, 45}), 0);
    EXPECT_EQ(out.speed, 0);
    EXPECT_EQ(out.course, ABSENT);
}

TEST(LocationFilter, AVehicleThatStopsKeepsItsHeadingUntilItHasReallyMoved)
{
    LocationFilterGenerateCourse filter;
    EXPECT_EQ(filter.filter(Fix{.speed = 10, .course = 80}).course, 80);
    // At speed 1 the reported course of 300 is ignored. After 15 m the old heading still holds; 25
    // m from the first fix, the heading is taken from the movement itself, due south.
    EXPECT_EQ(filter.filter(Fix{.north = -15, .speed = 1, .course = 300}).course, 80);
    EXPECT_NEAR(filter.filter(Fix{.north = -25, .speed = 1, .course = 300}).course, 180, 1);
}

TEST(LocationFilter, MeansWrapAroundNorthAndTheDateLine)
{
    LocationFilterAverageCourse courses;
    (void)courses.filter(Fix{.course = 350});
    // A plain mean of 350 and 20 would be 185, almost the opposite way.
    EXPECT_NEAR(courses.filter(Fix{.course = 20}).course, 5, 0.01);

    LocationFilterAveragePosition positions;
    (void)positions.filter(Location::fromRaw({.latitude = 65, .longitude = 179.9996F}));
    // -179.9998 is the same as 180.0002, so the mean is 179.9999; a plain mean would land near
    // longitude 0.
    EXPECT_NEAR(positions.filter(Location::fromRaw({.latitude = 65, .longitude = -179.9998F})).longitude, 179.9999,
                1e-4);
}

TEST(LocationFilterKalman, FollowsAPredictedTrackAndDistrustsAnOutlier)
{
    LocationFilterKalman filter;
    for (int second = 0; second < 10; ++second) {
        const Fix fix{.east = 10.0 * second, .second = second, .speed = 10, .course = 90};
        EXPECT_LT(distance(filter.filter(fix), fix), 4 * METRE);
    }
    // The track predicts (100, 0). A fix 60 m off with ten times the usual accuracy radius may
    // pull the result less than 10 m.
    const Fix outlier{.east = 100, .north = 60, .second = 10, .speed = 10, .course = 90, .accuracy = 100};
    EXPECT_LT(distance(filter.filter(outlier), Fix{.east = 100}), 10 * METRE);
}

} // namespace
} // namespace Location
