#pragma once

#include "panoramas/data/Requests.h"

class Image;

namespace StreetView {

struct TileData {
    TilePlace place;
    /// Square, with its rows from the bottom up. Null when the tile could not be fetched or decoded.
    vboost::shared_ptr<Image> image;
};

/// Where the viewer gets its nodes and pictures. Main thread only. A cancelled request never calls back, and nor does
/// one whose callback is empty. `preview` tells the server that the answer is for a map balloon.
class StreetViewDataSource {
public:
    using NodeIdCallback = std::function<void(const NodeIdData&)>;
    using NodeCallback = std::function<void(vboost::shared_ptr<NodeData>)>;
    using TileCallback = std::function<void(const NodeData&, const TileData&)>;

    virtual ~StreetViewDataSource() = default;

    /// The id is empty when no node was found. Cancels the look-up before it.
    virtual void requestNearestNodeIdByPosition(const LatLon& position, NodeIdCallback callback, bool preview) = 0;

    /// Answers only with a node: after a failure the data source ends the viewer with an error itself. A remembered
    /// node comes from inside the call. Cancels the request before it.
    virtual void requestNodeDataById(const std::string& id, NodeCallback callback, bool preview) = 0;

    /// Never answers from inside the call. The owner serves only for cancelling.
    virtual void requestNodeImageforData(vboost::shared_ptr<NodeData> node, const TilePlace& tile, const void* owner,
                                         TileCallback callback, bool preview) = 0;

    virtual void cancelAllNodeImageForDataRequests(const vboost::shared_ptr<NodeData>& node) = 0;
    virtual void cancelAllNodeImageForDataRequests(const void* owner) = 0;
    virtual void cancelAllNodeImageForZoomRequests(int zoom) = 0;
    virtual void cancelAllRequests() = 0;
    virtual void clearAllCaches() = 0;
};

} // namespace StreetView
