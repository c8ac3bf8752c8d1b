#pragma once

#include <cstdint>

namespace Location {

/// The numbers cross JNI, in both directions.
enum class LocationPrecision : int32_t {
    NONE = 0,   ///< No usable fix.
    COARSE = 1, ///< A position without a direction: every network fix, and a satellite fix that has no course yet.
    FINE = 2,   ///< A satellite fix with a direction.
};

/// What stands for a speed, course or accuracy that was not measured. Any value that is not negative is present.
constexpr int ABSENT = -1;

/// A fix in the units of the outside world. The defaults are those of "no fix".
struct RawLocation {
    /// The `time` of a fix that came from the simulator.
    static constexpr int64_t SIMULATED_TIME = -1;
    static const RawLocation unknown;

    float latitude = 0;
    float longitude = 0;
    float speed = ABSENT;    ///< Metres per second.
    float course = ABSENT;   ///< Degrees clockwise from north, below 360.
    float accuracy = ABSENT; ///< Metres.
    float extra = ABSENT;    ///< A further value that the platform measures; the engine only smooths it.
    LocationPrecision precision = LocationPrecision::NONE;
    int64_t time = 0;        ///< Seconds since the epoch at which the fix was taken in.
    int64_t timestampNs = 0; ///< The same moment in nanoseconds.

    bool operator==(const RawLocation&) const = default;
};

inline constexpr RawLocation RawLocation::unknown{};

/// A fix together with the same values in the map's XY plane.
struct Location : RawLocation {
    [[nodiscard]] static Location fromRaw(const RawLocation& raw);

    /// Derives the world values from the raw ones.
    void initFromRaw();

    /// Derives the raw values from the world ones. `extra` has no world value and becomes absent.
    void updateRaw();

    [[nodiscard]] bool isUsable() const { return accuracy >= 0 && precision != LocationPrecision::NONE; }

    bool operator==(const Location&) const = default;

    int32_t worldX = 0;
    int32_t worldY = 0;
    int32_t worldSpeed = ABSENT; ///< Plane units per second at this latitude.
    float worldCourse = ABSENT;
    int32_t worldAccuracy = ABSENT; ///< Plane units at this latitude.
};

} // namespace Location
