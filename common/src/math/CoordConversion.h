#pragma once

#include "common/src/math/LatLon.h"
#include "common/src/math/Math.h"
#include "common/src/math/Vertex.h"

/// Converts between WGS84 degrees, metres and the map plane: elliptical Mercator, 2^31 units around the equator, x
/// growing eastward from longitude -180 and y southward from about latitude 85.08.
///
/// All arithmetic is single precision, which stored positions rely on. Integer results saturate; NaN gives 0.
class CoordConversion {
public:
    static void toXY(float lat, float lon, int& x, int& y);
    static Vertex2i toXY(const LatLon& position);
    static void toLL(int x, int y, float& lat, float& lon);
    static LatLon toLL(const Vertex2i& point);

    /// Metres on the ellipsoid.
    static float getDistance(float lat1, float lon1, float lat2, float lon2);
    static float getDistance(int x1, int y1, int x2, int y2);
    static float getDistance(const Vertex2i& from, const Vertex2i& to);

    /// Metres of an east-west offset of `dx` plane units at the latitude of `y`.
    static float getDistanceXY(float dx, float y);

    /// Lengths, and with the `v` prefix speeds, at a latitude.
    static float XYtoM(float lat, int xy);
    static int MtoXY(float lat, float metres);
    static float vXYtovM(float lat, int xy) { return XYtoM(lat, xy); }
    static int vMtovXY(float lat, float metres) { return MtoXY(lat, metres); }

    static int MercToXY(float mercator);
    static float XYtoMerc(int xy);

    static constexpr float GPS_Math_Deg_To_Rad(float degrees) { return degrees * Math::RADIANS_PER_DEGREE; }
    static constexpr float GPS_Math_Rad_To_Deg(float radians) { return radians * Math::DEGREES_PER_RADIAN; }
};
