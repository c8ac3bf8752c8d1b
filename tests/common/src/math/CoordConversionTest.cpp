/*
 * Checks the float conversions between degrees, metres and the integer map plane against double
 * precision formulas written out here. The plane is 2^31 units wide with latitude and longitude 0
 * at 2^30, and y grows southwards. The grid test covers ordinary places, the others the edges,
 * saturation and scale.
 */
#include "common/src/math/CoordConversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace {

constexpr double RADIANS = std::numbers::pi / 180;
constexpr double WGS84_A = 6378137;
constexpr double WGS84_E2 = 0.00669437999;
constexpr int LARGEST = std::numeric_limits<int>::max();

Vertex2d mercator(double lat, double lon)
{
    const double e = std::sqrt(WGS84_E2);
    const double sine = std::sin(lat * RADIANS);
    // The Mercator ordinate on the ellipsoid: the second term corrects the spherical formula for
    // the flattening.
    const double isometric = std::atanh(sine) - e * std::atanh(e * sine);
    return Vertex2d(1 + lon / 180, 1 - isometric / std::numbers::pi) * double{1 << 30};
}

/// The straight line through the Earth, which over a few kilometres is as long as the way over it.
double chordMetres(double lat1, double lon1, double lat2, double lon2)
{
    // Gives Earth-centred coordinates in metres and takes radians, unlike the function around it.
    const auto place = [](double lat, double lon) {
        const double n = WGS84_A / std::sqrt(1 - WGS84_E2 * std::pow(std::sin(lat), 2));
        return Vertex<3, double>(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                                 (1 - WGS84_E2) * std::sin(lat)) *
               n;
    };
    return Math::length(place(lat1 * RADIANS, lon1 * RADIANS) - place(lat2 * RADIANS, lon2 * RADIANS));
}

TEST(CoordConversion, AgreesWithDoublePrecisionOverAGrid)
{
    for (float lat = -75; lat <= 75; lat += 7.5F) {
        for (float lon = -175; lon <= 175; lon += 25) {
            SCOPED_TRACE(testing::Message() << lat << ' ' << lon);
            const Vertex2i point = CoordConversion::toXY({lat, lon});
            // At the equator 256 units are just under 5 metres.
            EXPECT_NEAR(point.x, mercator(lat, lon).x, 256);
            EXPECT_NEAR(point.y, mercator(lat, lon).y, 256);
            EXPECT_NEAR(CoordConversion::toLL(point).lat, lat, 1e-4);
            EXPECT_NEAR(CoordConversion::toLL(point).lon, lon, 1e-4);

            // The steps are binary fractions, so adding them to the grid's floats is exact and
            // rounding doesn't spoil the short distances.
            for (const Vertex2f step : {Vertex2f(0.125F, 0), Vertex2f(0, 0.125F), Vertex2f(-0.0625F, 0.125F)}) {
                const double metres = chordMetres(lat, lon, lat + step.x, lon + step.y);
                EXPECT_NEAR(CoordConversion::getDistance(lat, lon, lat + step.x, lon + step.y), metres, metres * 1e-4);
            }
            // 360 / 2048 degrees are 2^31 / 2^11 = 2^20 units, the length passed below.
            const double eastward = chordMetres(lat, lon, lat, lon + 360.0 / 2048);
            EXPECT_NEAR(CoordConversion::getDistanceXY(1 << 20, point.y), eastward, eastward * 1e-4);
        }
    }
}

TEST(CoordConversion, HitsTheMiddleAndTheEdgesOfThePlane)
{
    EXPECT_EQ(CoordConversion::toXY({0, 0}), Vertex2i(1 << 30, 1 << 30));
    EXPECT_EQ(CoordConversion::toXY({0, -200}).x, 0);
    // The exact value 2^31 is one too large for an int, so it becomes the largest one.
    EXPECT_EQ(CoordConversion::toXY({0, 180}).x, LARGEST);
    // Latitudes are capped at or below 89.3 degrees. The cap still lies beyond the square plane,
    // hence the negative y.
    EXPECT_EQ(CoordConversion::toXY({90, 0}).y, CoordConversion::toXY({89.3F, 0}).y);
    EXPECT_LT(CoordConversion::toXY({90, 0}).y, 0);
    EXPECT_EQ(CoordConversion::getDistance(5, 7, 5, 7), 0);
}

TEST(CoordConversion, SaturatesInsteadOfLeavingTheIntRange)
{
    EXPECT_EQ(CoordConversion::toXY({-88, 0}).y, LARGEST);
    // NaN has no place on the plane and gives 0 on both axes.
    EXPECT_EQ(CoordConversion::toXY({NAN, NAN}), Vertex2i(0, 0));
    EXPECT_EQ(CoordConversion::MtoXY(0, 1e9F), LARGEST);
    // The scale grows with 1 / cos(latitude), which has no bound at the pole.
    EXPECT_EQ(CoordConversion::MtoXY(90, 1000), LARGEST);
}

TEST(CoordConversion, LengthsStretchWithTheLatitude)
{
    // 2^31 units over 40,075,017 metres are 53.587 a metre, and 5358.7 is cut to 5358. At 60
    // degrees the cosine is a half, so the length doubles.
    EXPECT_EQ(CoordConversion::MtoXY(0, 100), 5358);
    EXPECT_EQ(CoordConversion::MtoXY(60, 100), 10717);
    EXPECT_NEAR(CoordConversion::XYtoM(60, 10717), 100, 0.01);
}

} // namespace
