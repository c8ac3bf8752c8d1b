#pragma once

#include "common/src/math/LatLon.h"
#include "pal/vboost/vboost.h"

#include <map>
#include <string>
#include <vector>

class TiXmlElement;

// What the panorama service says about a node, a place where a picture was taken (docs/formats/panoramas.md).
// Each reader takes null for a missing element; after a false result the object must be discarded.

namespace StreetView {

/// Radians. As a direction: clockwise from north, and upward.
struct Angles {
    float horizontal = 0;
    float vertical = 0;

    bool fromXML(const TiXmlElement* element);
};

/// Degrees, and metres.
struct GeoPosition {
    float lon = 0;
    float lat = 0;
    float height = 0;

    /// From up to three numbers in this order; the others are 0.
    static GeoPosition fromText(std::string_view text);
};

struct CameraProperties {
    Angles direction;
    Angles span;
};

/// One level of a node's equirectangular picture. Level 0 has the most pixels.
struct ZoomSize {
    int width = 0;
    int height = 0;
    /// Of tiles. A partial column is left out, while a partial row counts.
    int columns = 0;
    int rows = 0;
    CameraProperties camera;
};

/// A way to a neighbouring node.
struct Thoroughfare {
    Angles direction;
    std::string name;
    /// The neighbour's id.
    std::string href;
    /// Whether its arrow is under the finger.
    bool focused = false;

    bool fromXml(const TiXmlElement* element);
};

struct HouseMarker {
    std::string description;
    std::string name;
    GeoPosition position;
    /// Only such markers are shown.
    bool markerStyle = false;

    bool fromXml(const TiXmlElement* element);
};

struct NodeData {
    /// The smallest level, which the viewer loads first and whose first tile is the preview.
    static constexpr int COARSE_ZOOM = 3;

    GeoPosition position;
    int tileWidth = 0;
    int tileHeight = 0;
    /// The bearing of the picture's left edge, and the elevation of its middle.
    Angles origin;
    int minZoom = 0;
    int maxZoom = 0;
    std::string id;
    /// Ends in "&", ready for a tile's parameters.
    std::string imageUrl;
    std::map<int, ZoomSize> zoomSizes;
    std::vector<vboost::shared_ptr<Thoroughfare>> thoroughfares;
    std::vector<vboost::shared_ptr<HouseMarker>> houseMarkers;
    Angles direction;
    Angles span;

    bool fromXml(const TiXmlElement* panorama);

    /// The level nearest to `zoom` between `minZoom` and `maxZoom`; all zeros if the reply skipped that one.
    [[nodiscard]] const ZoomSize& pixelSizeForZoom(int zoom) const;
    [[nodiscard]] const CameraProperties& cameraProperties(int zoom) const { return pixelSizeForZoom(zoom).camera; }
};

/// The node nearest to a place.
struct NodeIdData {
    LatLon requested;
    LatLon node;
    /// From the node to the place, in degrees clockwise from north.
    float direction = 0;
    std::string id;
};

} // namespace StreetView
