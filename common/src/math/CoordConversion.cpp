/*
 * Projects degrees onto the integer map plane and back, and measures distances on the ellipsoid.
 * `toXY` and `toLL` pass through Mercator metres, which a single factor turns into plane units.
 * The distance functions find a central angle on a sphere and hand it to `arcMetres`, which scales
 * it by the ellipsoid's curvature. Plane points are first turned into degrees for this, except in
 * `getDistanceXY`, which keeps the offset as it is.
 */
#include "common/src/math/CoordConversion.h"

#include "pal/core/Arithmetic.h"

#include <algorithm>
#include <cmath>

namespace {

using Math::DEGREES_PER_RADIAN;
using Math::PI;
using Math::RADIANS_PER_DEGREE;

// 2^31 units divided by the equator's length of twice `HALF_EQUATOR_METRES`. It must stay in step
// with that constant and with `UNITS_PER_RADIAN`, which is 2^31 / 2π in single precision.
constexpr float UNITS_PER_METRE = 53.586594F;
constexpr float HALF_EQUATOR_METRES = 20037508.0F;
constexpr float SEMI_MAJOR_AXIS_METRES = 6378137.0F;
constexpr float UNITS_PER_RADIAN = 341782624.0F;
// Keeps the tangent in `toXY` finite near the poles. It lies beyond the plane's edge at about
// 85.08, so latitudes north of that give a negative y, and those as far south saturate.
constexpr float LATITUDE_LIMIT_DEGREES = 89.3F;

// The projection and the distances use slightly different ellipsoids; servers and stored routes rely on both.
constexpr float PROJECTION_ECCENTRICITY_SQUARED = 0.0066943765F;
constexpr float DISTANCE_ECCENTRICITY_SQUARED = 0.0067056213F;
// The semi-major axis times one minus `DISTANCE_ECCENTRICITY_SQUARED`; the two have to change
// together.
constexpr float EQUATORIAL_MERIDIAN_RADIUS_METRES = 6335367.5F;

float square(float value)
{
    return value * value;
}

// Zero over zero counts as 1 and anything else over zero as 0, so no infinity or NaN comes from a
// zero divisor.
float divide(float dividend, float divisor)
{
    if (divisor != 0)
        return dividend / divisor;
    return dividend == 0 ? 1 : 0;
}

// Rounding can push a computed sine slightly past 1, for which `std::asin` would return NaN.
float clampToUnit(float value)
{
    return std::clamp(value, -1.0F, 1.0F);
}

float latitudeRadiansAt(float y)
{
    const float mercator = HALF_EQUATOR_METRES - y / UNITS_PER_METRE;
    const float conformal = PI / 2 - 2 * std::atan(divide(1, std::exp(mercator / SEMI_MAJOR_AXIS_METRES)));
    // The inverse projection first finds the conformal latitude, and this series turns it into the
    // geodetic one without iterating. For y = 0 the conformal latitude is about 85.05 degrees and
    // the result about 85.08.
    const float latitude = conformal + 0.0033565515F * std::sin(2 * conformal) +
                           6.5718727e-6F * std::sin(4 * conformal) + 1.7645643e-8F * std::sin(6 * conformal) +
                           5.3284783e-11F * std::sin(8 * conformal);
    return std::clamp(latitude, -PI / 2, PI / 2);
}

/// The length of an arc that ends at `endLatitude`, by Euler's radius of curvature in the arc's azimuth.
float arcMetres(float centralAngle, float meanLatitude, float endLatitude, float longitudeStep)
{
    const float w = 1 - DISTANCE_ECCENTRICITY_SQUARED * square(std::sin(meanLatitude));
    const float meridian = EQUATORIAL_MERIDIAN_RADIUS_METRES / std::pow(w, 1.5F);
    const float primeVertical = SEMI_MAJOR_AXIS_METRES / std::sqrt(w);
    // The sine rule on the sphere gives the azimuth. Due north its square is 0 and the radius
    // below becomes `meridian`; due east it is 1 and the radius becomes `primeVertical`.
    const float azimuthSineSquared =
        square(clampToUnit(divide(std::cos(endLatitude) * std::sin(longitudeStep), std::sin(centralAngle))));
    return centralAngle *
           (meridian * primeVertical / (primeVertical * (1 - azimuthSineSquared) + meridian * azimuthSineSquared));
}

} // namespace

void CoordConversion::toXY(float lat, float lon, int& x, int& y)
{
    const float eccentricity = std::sqrt(PROJECTION_ECCENTRICITY_SQUARED);
    const float latitude = std::clamp(lat, -LATITUDE_LIMIT_DEGREES, LATITUDE_LIMIT_DEGREES) * RADIANS_PER_DEGREE;
    const float longitude = std::clamp(lon, -180.0F, 180.0F) * RADIANS_PER_DEGREE;
    // Not the ellipsoid's flattening but the factor that corrects the spherical Mercator tangent
    // for eccentricity. It is divided out before the logarithm is taken.
    const float flattening =
        std::pow(std::tan(PI / 4 + std::asin(eccentricity * std::sin(latitude)) / 2), eccentricity);
    const float northing = std::log(divide(std::tan(PI / 4 + latitude / 2), flattening)) * SEMI_MAJOR_AXIS_METRES;

    x = MercToXY(HALF_EQUATOR_METRES + longitude * SEMI_MAJOR_AXIS_METRES);
    // Plane y grows southward, so the northing is subtracted: the equator lands in the middle, at
    // about 2^30.
    y = MercToXY(HALF_EQUATOR_METRES - northing);
}

Vertex2i CoordConversion::toXY(const LatLon& position)
{
    Vertex2i point;
    toXY(position.lat, position.lon, point.x, point.y);
    return point;
}

void CoordConversion::toLL(int x, int y, float& lat, float& lon)
{
    lat = latitudeRadiansAt(static_cast<float>(y)) * DEGREES_PER_RADIAN;
    lon = std::clamp((XYtoMerc(x) - HALF_EQUATOR_METRES) / SEMI_MAJOR_AXIS_METRES, -PI, PI) * DEGREES_PER_RADIAN;
}

LatLon CoordConversion::toLL(const Vertex2i& point)
{
    LatLon position;
    toLL(point.x, point.y, position.lat, position.lon);
    return position;
}

float CoordConversion::getDistance(float lat1, float lon1, float lat2, float lon2)
{
    if (lat1 == lat2 && lon1 == lon2)
        return 0;
    const float latitude1 = lat1 * RADIANS_PER_DEGREE;
    const float latitude2 = lat2 * RADIANS_PER_DEGREE;
    const float latitudeStep = (lat1 - lat2) * RADIANS_PER_DEGREE;
    const float longitudeStep = (lon1 - lon2) * RADIANS_PER_DEGREE;
    // The haversine keeps its precision for short distances, where an arc cosine would not.
    // Longitudes need no wrapping: 179 and -179 differ by 358 degrees, yet the squared sine of 179
    // equals that of 1.
    const float haversine = square(std::sin(latitudeStep / 2)) +
                            std::cos(latitude1) * std::cos(latitude2) * square(std::sin(longitudeStep / 2));
    const float centralAngle = 2 * std::asin(std::sqrt(std::clamp(haversine, 0.0F, 1.0F)));
    return arcMetres(centralAngle, (latitude1 + latitude2) / 2, latitude2, longitudeStep);
}

float CoordConversion::getDistance(int x1, int y1, int x2, int y2)
{
    return getDistance(Vertex2i(x1, y1), Vertex2i(x2, y2));
}

float CoordConversion::getDistance(const Vertex2i& from, const Vertex2i& to)
{
    // Coordinates pass through floats, which near 2^31 step by 128 units, over 2 metres at the
    // equator. Points closer than that may come out at distance 0.
    const LatLon a = toLL(from);
    const LatLon b = toLL(to);
    return getDistance(a.lat, a.lon, b.lat, b.lon);
}

float CoordConversion::getDistanceXY(float dx, float y)
{
    if (dx == 0)
        return 0;
    const float latitude = latitudeRadiansAt(y);
    const float longitudeStep = dx / UNITS_PER_RADIAN;
    // The haversine with both ends on one latitude. The absolute value makes westward offsets
    // positive as well. On the equator, 53.586594 units give about 1 metre.
    const float halfAngle = std::asin(clampToUnit(std::abs(std::cos(latitude) * std::sin(longitudeStep / 2))));
    return arcMetres(2 * halfAngle, latitude, latitude, longitudeStep);
}

float CoordConversion::XYtoM(float lat, int xy)
{
    // Mercator stretches lengths by one over the cosine of the latitude, so this shrinks them
    // again: 1000 units at 60 degrees are about 9.3 metres, half of what they are at the equator.
    return static_cast<float>(xy) * std::cos(lat * RADIANS_PER_DEGREE) / UNITS_PER_METRE;
}

int CoordConversion::MtoXY(float lat, float metres)
{
    // In single precision the cosine at a pole comes out just below zero, which would flip the sign.
    return Pal::saturate(metres * UNITS_PER_METRE / std::abs(std::cos(lat * RADIANS_PER_DEGREE)));
}

int CoordConversion::MercToXY(float mercator)
{
    return Pal::saturate(mercator * UNITS_PER_METRE);
}

float CoordConversion::XYtoMerc(int xy)
{
    return static_cast<float>(xy) / UNITS_PER_METRE;
}
