/*
 * Smooths fixes by passing each through a chain of steps that remember earlier ones.
 * LocationFilterAverage builds the chain and resets it after a jump; its base class runs it and
 * stops at the first coarse or unusable result. The order matters, because a step works on what
 * the previous ones produced: speed is measured between averaged positions, and that speed helps
 * decide whether a measured course is believed.
 */
#include "common/src/location/LocationFilter.h"

#include "common/src/math/CoordConversion.h"
#include "pal/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Location {
namespace {

constexpr size_t POSITION_WINDOW = 3;
constexpr size_t SPEED_WINDOW = 5;
constexpr size_t COURSE_WINDOW = 3;

constexpr float JUMP_METRES = 83;

// 10 km/h; the lower limit for a trusted course below is 5 km/h.
constexpr float FAST_METRES_PER_SECOND = 2.7777779F;
constexpr int64_t FAST_MEMORY_SECONDS = 600;
constexpr float TRUSTED_COURSE_MIN_METRES_PER_SECOND = 1.3888890F;
constexpr float TRUSTED_COURSE_MAX_ACCURACY_METRES = 50;
constexpr float MAX_COURSE_BASELINE_METRES = 75;

constexpr float FULL_TURN = 360;
constexpr float HALF_TURN = 180;
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / HALF_TURN;

// The newest fix is part of the window, which is shorter than `size` until enough fixes have come
// in.
void slide(std::deque<Location>& window, const Location& newest, size_t size)
{
    window.push_back(newest);
    if (window.size() > size)
        window.pop_front();
}

void moveTo(Location& location, float latitude, float longitude)
{
    location.latitude = latitude;
    location.longitude = longitude;
    CoordConversion::toXY(latitude, longitude, location.worldX, location.worldY);
}

float courseTowards(double east, double north)
{
    // East comes first, so the angle runs clockwise from north: due east is 90, and due west is
    // -90, which becomes 270.
    auto course = static_cast<float>(std::atan2(east, north) / RADIANS_PER_DEGREE);
    if (course < 0)
        course += FULL_TURN;
    // A tiny negative angle rounds up to a full turn.
    return course < FULL_TURN ? course : 0;
}

/// The same meridian, named within half a turn of `reference`.
float unwrapped(float longitude, float reference)
{
    if (longitude - reference > HALF_TURN)
        return longitude - FULL_TURN;
    if (reference - longitude > HALF_TURN)
        return longitude + FULL_TURN;
    return longitude;
}

} // namespace

Location LocationFilterMinDistance::filter(const Location& in)
{
    Location out = in;
    // With an accuracy of 20 m, a fix within 10 m is put back on the anchor. The anchor itself
    // stays put meanwhile, so slow movement adds up until it breaks free.
    if (anchorLatitude_ != 0 && anchorLongitude_ != 0 &&
        CoordConversion::getDistance(anchorLatitude_, anchorLongitude_, in.latitude, in.longitude) <= in.accuracy / 2) {
        moveTo(out, anchorLatitude_, anchorLongitude_);
    } else {
        anchorLatitude_ = in.latitude;
        anchorLongitude_ = in.longitude;
    }
    return out;
}

Location LocationFilterAveragePosition::filter(const Location& in)
{
    slide(window_, in, POSITION_WINDOW);
    float latitudes = 0;
    float longitudes = 0;
    float extras = 0;
    for (const Location& fix : window_) {
        latitudes += fix.latitude;
        // Keeps an average across the 180th meridian from landing near 0. With 179.8 and a newest
        // fix at -179.9, the first counts as -180.2; the mean of -180.05 is then brought back to
        // 179.95.
        longitudes += unwrapped(fix.longitude, in.longitude);
        extras += fix.extra;
    }

    const auto count = static_cast<float>(window_.size());
    Location out = in;
    out.extra = extras / count;
    moveTo(out, latitudes / count, unwrapped(longitudes / count, 0));
    return out;
}

Location LocationFilterGenerateSpeed::filter(const Location& in)
{
    constexpr int64_t NS_PER_MS = 1'000'000;
    constexpr float MS_PER_SECOND = 1000;

    // Fixes that have a speed of their own are remembered too, since a later one without may be
    // measured from them.
    slide(window_, in, SPEED_WINDOW);
    if (in.speed >= 0)
        return in;

    const Location& oldest = window_.front();
    // With a single fix in the window the elapsed time is 0, so the division is skipped and the
    // last speed is kept. Otherwise 50 m in 4000 ms gives 12.5 m/s.
    if (const int64_t elapsedMs = (in.timestampNs - oldest.timestampNs) / NS_PER_MS; elapsedMs >= 1) {
        lastSpeed_ = CoordConversion::getDistance(oldest.worldX, oldest.worldY, in.worldX, in.worldY) /
                     (static_cast<float>(elapsedMs) / MS_PER_SECOND);
    }
    Location out = in;
    out.speed = lastSpeed_;
    out.worldSpeed = CoordConversion::MtoXY(in.latitude, lastSpeed_);
    return out;
}

Location LocationFilterGenerateCourse::filter(const Location& in)
{
    if (in.speed >= FAST_METRES_PER_SECOND)
        lastFastTime_ = kdTime();

    if (in.course >= 0 && in.accuracy < TRUSTED_COURSE_MAX_ACCURACY_METRES &&
        in.speed >= TRUSTED_COURSE_MIN_METRES_PER_SECOND) {
        lastCourse_ = in.course;
        anchorAt(in);
    } else if (anchorX_ == 0 && anchorY_ == 0) {
        // The first position only sets the anchor, as one point gives no direction.
        anchorAt(in);
    } else if (hasLeftAnchor(in)) {
        // The plane's Y grows southwards, hence the reversed difference. From anchor (1000, 1000)
        // to (1100, 1000) the course is 90. Doubles keep the subtraction from overflowing.
        lastCourse_ =
            courseTowards(static_cast<double>(in.worldX) - anchorX_, static_cast<double>(anchorY_) - in.worldY);
        anchorAt(in);
    }

    Location out = in;
    out.course = out.worldCourse = lastCourse_;
    // Coarse also ends the chain, so the course average after this never takes in an absent
    // course.
    if (lastCourse_ == ABSENT)
        out.precision = LocationPrecision::COARSE;
    return out;
}

bool LocationFilterGenerateCourse::hasLeftAnchor(const Location& in) const
{
    if (in.worldX == anchorX_ && in.worldY == anchorY_)
        return false;
    // On foot any step counts. A vehicle that has stopped keeps its heading against the jitter.
    return kdTime() - lastFastTime_ > FAST_MEMORY_SECONDS ||
           CoordConversion::getDistance(in.worldX, in.worldY, anchorX_, anchorY_) >
               std::min(2 * in.accuracy, MAX_COURSE_BASELINE_METRES);
}

void LocationFilterGenerateCourse::anchorAt(const Location& in)
{
    anchorX_ = in.worldX;
    anchorY_ = in.worldY;
}

Location LocationFilterAverageCourse::filter(const Location& in)
{
    slide(window_, in, COURSE_WINDOW);
    double east = 0;
    double north = 0;
    for (const Location& fix : window_) {
        // Summing unit vectors makes 350 and 10 average to 0, where the plain mean would be 180.
        east += std::sin(fix.worldCourse * RADIANS_PER_DEGREE);
        north += std::cos(fix.worldCourse * RADIANS_PER_DEGREE);
    }
    Location out = in;
    out.course = out.worldCourse = courseTowards(east, north);
    return out;
}

void LocationFilterComplex::addFilter(vboost::shared_ptr<LocationFilter> filter)
{
    filters_.push_back(std::move(filter));
}

Location LocationFilterComplex::filter(const Location& in)
{
    Location current = in;
    for (const auto& member : filters_) {
        // Tested before each step, so a fix that arrives coarse passes through unchanged and no
        // step remembers it.
        if (!current.isUsable() || current.precision == LocationPrecision::COARSE)
            break;
        current = member->filter(current);
    }
    return current.isUsable() ? current : Location::fromRaw(RawLocation::unknown);
}

void LocationFilterComplex::reset()
{
    for (const auto& member : filters_)
        member->reset();
}

LocationFilterAverage::LocationFilterAverage()
{
    addFilter(vboost::make_shared<LocationFilterMinDistance>());
    addFilter(vboost::make_shared<LocationFilterAveragePosition>());
    addFilter(vboost::make_shared<LocationFilterGenerateSpeed>());
    addFilter(vboost::make_shared<LocationFilterGenerateCourse>());
    addFilter(vboost::make_shared<LocationFilterAverageCourse>());
}

Location LocationFilterAverage::filter(const Location& in)
{
    if (in.accuracy >= 0 && in.precision == LocationPrecision::FINE) {
        // Zero in either coordinate means that there is no earlier fix. The comparison is with the
        // previous fine fix as it came in, so steps of 40 m never reset the chain, however far
        // they lead.
        if (lastX_ != 0 && lastY_ != 0 &&
            CoordConversion::getDistance(in.worldX, in.worldY, lastX_, lastY_) >= JUMP_METRES)
            reset();
        lastX_ = in.worldX;
        lastY_ = in.worldY;
    }
    return LocationFilterComplex::filter(in);
}

} // namespace Location
