/*
 * Computes sunrise and sunset from the Sun's position at local noon of the date. `sunpos` gives
 * the place on the ecliptic, `sun_RA_dec` turns it into equatorial coordinates, and `sunriset`
 * lays half a day's light on either side of the transit. The position is not refined for the
 * moments of rise and set, so the times are approximate. No state is kept between calls.
 */
#include "common/src/map/SunRiseSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Sun {

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;
constexpr double DEGREES_PER_RADIAN = 180 / std::numbers::pi;
constexpr double TURNS_PER_DEGREE = 1.0 / 360;
constexpr double DEGREES_PER_HOUR = 15;
constexpr double HOURS_PER_DAY = 24;
constexpr double NOON_HOURS = 12;
constexpr double RADIUS_AT_ONE_AU_DEGREES = 0.2666;

double sinOf(double degrees)
{
    return std::sin(degrees * RADIANS_PER_DEGREE);
}

double cosOf(double degrees)
{
    return std::cos(degrees * RADIANS_PER_DEGREE);
}

double angleOf(double y, double x)
{
    return std::atan2(y, x) * DEGREES_PER_RADIAN;
}

double localNoonOf(std::chrono::year_month_day date, double longitude)
{
    using namespace std::chrono;
    // This date is day 0, so noon of 2000-01-01 is 1.5 at longitude 0, and 1.25 at 90 degrees
    // east, where noon comes earlier.
    constexpr sys_days DAY_ZERO = 1999y / December / 31;
    return static_cast<double>((sys_days(date) - DAY_ZERO).count()) + 0.5 - longitude / 360;
}

/// The cosine of the hour angle at which the Sun crosses the horizon; beyond [-1, 1] it never does.
double crossingCosine(const EquatorialPosition& sun, const Horizon& horizon)
{
    // When the upper edge touches the horizon, the centre is still one disc radius lower. With the
    // default altitude that makes about -0.583 - 0.267 = -0.85 degrees.
    const double altitude = horizon.altitude - (horizon.upperLimb ? RADIUS_AT_ONE_AU_DEGREES / sun.distanceAu : 0);
    return (sinOf(altitude) - sinOf(horizon.latitude) * sinOf(sun.declination)) /
           (cosOf(horizon.latitude) * cosOf(sun.declination));
}

double halfDayHours(double cosine)
{
    // At 1 or more the Sun stays down, at -1 or less it stays up, and `acos` has no answer beyond
    // either. A cosine of 0 gives 90 degrees, or 6 hours.
    if (cosine >= 1)
        return 0;
    return cosine <= -1 ? NOON_HOURS : std::acos(cosine) * DEGREES_PER_RADIAN / DEGREES_PER_HOUR;
}

} // namespace

double revolution(double degrees)
{
    return degrees - 360 * std::floor(degrees * TURNS_PER_DEGREE);
}

double rev180(double degrees)
{
    // Adding half a turn picks the nearest whole turn: 350 becomes -10, and 180 becomes -180.
    return degrees - 360 * std::floor(degrees * TURNS_PER_DEGREE + 0.5);
}

double GMST0(double day)
{
    return revolution(818.9874 + 0.985647352 * day);
}

EclipticPosition sunpos(double day)
{
    const double meanAnomaly = revolution(356.0470 + 0.9856002585 * day);
    const double perihelion = 282.9404 + 4.70935e-5 * day;
    const double eccentricity = 0.016709 - 1.151e-9 * day;
    const double eccentricAnomaly =
        meanAnomaly + eccentricity * DEGREES_PER_RADIAN * sinOf(meanAnomaly) * (1 + eccentricity * cosOf(meanAnomaly));

    const double x = cosOf(eccentricAnomaly) - eccentricity;
    const double y = std::sqrt(1 - eccentricity * eccentricity) * sinOf(eccentricAnomaly);
    const double longitude = angleOf(y, x) + perihelion;
    // The angle is at least -180 and the perihelion near 283, so the sum stays positive and one
    // subtraction is enough.
    return {.longitude = longitude >= 360 ? longitude - 360 : longitude, .distanceAu = std::hypot(x, y)};
}

EquatorialPosition sun_RA_dec(double day)
{
    const EclipticPosition sun = sunpos(day);
    const double obliquity = 23.4393 - 3.563e-7 * day;
    const double x = sun.distanceAu * cosOf(sun.longitude);
    const double eclipticY = sun.distanceAu * sinOf(sun.longitude);
    const double y = eclipticY * cosOf(obliquity);
    const double z = eclipticY * sinOf(obliquity);
    return {.rightAscension = angleOf(y, x), .declination = angleOf(z, std::hypot(x, y)), .distanceAu = sun.distanceAu};
}

RiseAndSet sunriset(std::chrono::year_month_day date, const Horizon& horizon)
{
    const double day = localNoonOf(date, horizon.longitude);
    const double siderealTime = revolution(GMST0(day) + 180 + horizon.longitude);
    const EquatorialPosition sun = sun_RA_dec(day);
    // The difference is how far the Sun is past the meridian at 12h: 15 degrees past puts the
    // transit at 11h. `rev180` keeps it within 12 hours of that noon.
    const double transit = NOON_HOURS - rev180(siderealTime - sun.rightAscension) / DEGREES_PER_HOUR;

    const double cosine = crossingCosine(sun, horizon);
    Course course = Course::RISES_AND_SETS;
    if (std::abs(cosine) >= 1)
        course = cosine > 0 ? Course::NEVER_UP : Course::NEVER_DOWN;
    const double halfDay = halfDayHours(cosine);
    return {.rise = transit - halfDay, .set = transit + halfDay, .course = course};
}

double daylen(std::chrono::year_month_day date, const Horizon& horizon)
{
    return 2 * halfDayHours(crossingCosine(sun_RA_dec(localNoonOf(date, horizon.longitude)), horizon));
}

bool isDay(std::chrono::sys_seconds time, const Horizon& horizon)
{
    using namespace std::chrono;
    const sys_days date = floor<days>(time);
    const double hour = duration<double, hours::period>(floor<minutes>(time - date)).count();
    const RiseAndSet sun = sunriset(date, horizon);
    // Rise and set may lie outside [0, 24): with a day from -2 to 10, the hour 23 matches as 23 -
    // 24 = -1.
    const auto hours = {hour - HOURS_PER_DAY, hour, hour + HOURS_PER_DAY};
    return std::any_of(hours.begin(), hours.end(), [&](double h) { return sun.rise <= h && h <= sun.set; });
}

} // namespace Sun
