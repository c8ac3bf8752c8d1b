#pragma once

#include "common/src/location/Location.h"
#include "pal/vboost/vboost.h"

#include <deque>
#include <vector>

namespace Location {

/// One step in smoothing the satellite fixes. A filter remembers the fixes it has seen until it is reset.
class LocationFilter {
public:
    virtual ~LocationFilter() = default;

    [[nodiscard]] virtual Location filter(const Location& in) = 0;
    virtual void reset() = 0;
};

/// Holds the position still until a fix is further away than half its own accuracy.
class LocationFilterMinDistance final : public LocationFilter {
public:
    Location filter(const Location& in) override;
    void reset() override { *this = {}; }

private:
    // Zero in either means that there is no anchor.
    float anchorLatitude_ = 0;
    float anchorLongitude_ = 0;
};

/// Averages latitude, longitude and the extra value over the last three fixes.
class LocationFilterAveragePosition final : public LocationFilter {
public:
    Location filter(const Location& in) override;
    void reset() override { window_.clear(); }

private:
    std::deque<Location> window_;
};

/// Gives a fix that has no speed the mean speed over the last five.
class LocationFilterGenerateSpeed final : public LocationFilter {
public:
    Location filter(const Location& in) override;
    void reset() override { *this = {}; }

private:
    std::deque<Location> window_;
    float lastSpeed_ = 0;
};

/// Replaces a course that is absent or not to be trusted by the direction of travel. A fix for which there is no
/// course yet comes out coarse.
class LocationFilterGenerateCourse final : public LocationFilter {
public:
    Location filter(const Location& in) override;
    void reset() override { *this = {}; }

private:
    [[nodiscard]] bool hasLeftAnchor(const Location& in) const;
    void anchorAt(const Location& in);

    int64_t lastFastTime_ = 0;
    // Zero in both means that there is no anchor.
    int32_t anchorX_ = 0;
    int32_t anchorY_ = 0;
    float lastCourse_ = ABSENT;
};

/// Averages the course, as a direction, over the last three fixes.
class LocationFilterAverageCourse final : public LocationFilter {
public:
    Location filter(const Location& in) override;
    void reset() override { window_.clear(); }

private:
    std::deque<Location> window_;
};

/// Runs a fix through a chain of filters for as long as it stays fine. An unusable one comes out as "no fix".
class LocationFilterComplex : public LocationFilter {
public:
    void addFilter(vboost::shared_ptr<LocationFilter> filter);

    Location filter(const Location& in) override;
    void reset() override;

private:
    std::vector<vboost::shared_ptr<LocationFilter>> filters_;
};

/// The satellite provider's chain. It starts afresh after a jump, so that the old place is not averaged in.
class LocationFilterAverage final : public LocationFilterComplex {
public:
    LocationFilterAverage();

    Location filter(const Location& in) override;

private:
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
};

} // namespace Location
