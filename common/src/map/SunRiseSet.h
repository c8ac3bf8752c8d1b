#pragma once

#include <chrono>

/// Sunrise and sunset from a low-precision model of the Sun's orbit. Angles are degrees, longitudes positive to the
/// east; times are hours of Universal Time; `day` counts days from 2000 January 0.0.
namespace Sun {

/// Reduces an angle to [0, 360).
[[nodiscard]] double revolution(double degrees);

/// Reduces an angle to [-180, 180).
[[nodiscard]] double rev180(double degrees);

/// Greenwich mean sidereal time at 0h, in degrees.
[[nodiscard]] double GMST0(double day);

struct EclipticPosition {
    double longitude;
    double distanceAu;
};
[[nodiscard]] EclipticPosition sunpos(double day);

struct EquatorialPosition {
    double rightAscension;
    double declination;
    double distanceAu;
};
[[nodiscard]] EquatorialPosition sun_RA_dec(double day);

/// A place, and what counts as the Sun being up there.
struct Horizon {
    double longitude;
    double latitude;
    double altitude = -35.0 / 60; ///< The default allows for refraction.
    bool upperLimb = true;        ///< Whether the disc's upper edge counts, rather than its centre.
};

enum class Course { NEVER_UP = -1, RISES_AND_SETS = 0, NEVER_DOWN = 1 };

/// The times lie round the local noon, so far east or west they leave [0, 24).
struct RiseAndSet {
    double rise;
    double set;
    Course course;
};
[[nodiscard]] RiseAndSet sunriset(std::chrono::year_month_day date, const Horizon& horizon);

/// The hours for which the Sun is up.
[[nodiscard]] double daylen(std::chrono::year_month_day date, const Horizon& horizon);

/// Whether the Sun is up, judged to the minute. The instants of rise and set count as day.
[[nodiscard]] bool isDay(std::chrono::sys_seconds time, const Horizon& horizon);

} // namespace Sun
