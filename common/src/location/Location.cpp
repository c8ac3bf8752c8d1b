/*
 * Converts a fix between outside units and the map plane, either way; a negative speed, course or
 * accuracy becomes ABSENT instead of being scaled.
 */
#include "common/src/location/Location.h"

#include "common/src/math/CoordConversion.h"

namespace Location {

Location Location::fromRaw(const RawLocation& raw)
{
    Location location{raw};
    location.initFromRaw();
    return location;
}

void Location::initFromRaw()
{
    CoordConversion::toXY(latitude, longitude, worldX, worldY);
    worldAccuracy = accuracy >= 0 ? CoordConversion::MtoXY(latitude, accuracy) : ABSENT;
    worldSpeed = speed >= 0 ? CoordConversion::vMtovXY(latitude, speed) : ABSENT;
    worldCourse = course >= 0 ? course : ABSENT;
}

void Location::updateRaw()
{
    // Has to come first, because the scale of the conversions below depends on the new latitude.
    CoordConversion::toLL(worldX, worldY, latitude, longitude);
    accuracy = worldAccuracy >= 0 ? CoordConversion::XYtoM(latitude, worldAccuracy) : ABSENT;
    speed = worldSpeed >= 0 ? CoordConversion::vXYtovM(latitude, worldSpeed) : ABSENT;
    course = worldCourse >= 0 ? worldCourse : ABSENT;
    extra = ABSENT;
}

} // namespace Location
