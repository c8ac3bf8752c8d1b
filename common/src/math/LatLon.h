#pragma once

/// A WGS84 position in degrees.
struct LatLon {
    float lat = 0;
    float lon = 0;

    bool operator==(const LatLon&) const = default;
};
