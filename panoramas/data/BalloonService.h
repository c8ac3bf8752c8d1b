#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/util/FifoCache.h"
#include "common/src/util/ThreadCallback.h"
#include "pal/core/ListenerList.h"
#include "panoramas/data/NodeData.h"

#include <cstdint>
#include <unordered_map>

namespace IO {
class InputStream;
}

namespace StreetView {

/// Tells a map balloon whether there is a panorama near a place, and what it looks like. Each question gets an id at
/// once and its answer later, never from inside the call, even when the answer is remembered. Main thread only.
class BalloonService {
public:
    using RequestId = std::int64_t;

    /// The pointers are null unless `ok`.
    class Listener {
    public:
        virtual ~Listener() = default;

        virtual void onNodeIdReady(vboost::shared_ptr<NodeIdData> data, RequestId id, bool ok) = 0;

        /// The stream stands at the start of a JPEG file, and is shared with later answers.
        virtual void onBalloonImageReady(vboost::shared_ptr<IO::InputStream> image, RequestId id, bool ok) = 0;
    };

    Pal::SnapshotWeakListenerList<Listener> listeners;

    RequestId requestNodeIdByLocation(const LatLon& position);
    RequestId requestBallonImageByNodeId(const std::string& nodeId);

    /// No answer follows. An id that is unknown or answered is ignored.
    void cancelRequest(RequestId id) { unanswered_.erase(id); }

private:
    static constexpr size_t POSITIONS_KEPT = 512;
    static constexpr size_t IMAGES_KEPT = 10;

    struct HashLatLon {
        size_t operator()(const LatLon& position) const;
    };

    /// Tolerates rounding, which the hash does not: in practice only identical positions match.
    struct EqLatLon {
        bool operator()(const LatLon& a, const LatLon& b) const;
    };

    void onNearestNodeRequestReady(RequestId id, const vboost::shared_ptr<NodeIdData>& data);
    void onNodeDataReady(RequestId id, const vboost::shared_ptr<NodeData>& node);
    void onImageReady(RequestId id, const std::string& nodeId, const vboost::shared_ptr<const IO::Bytes>& bytes);
    void answerNode(RequestId id, const vboost::shared_ptr<NodeIdData>& data);
    void answerImage(RequestId id, const vboost::shared_ptr<IO::InputStream>& image);

    /// Forgets a request; false if it was cancelled.
    bool eraseTask(RequestId id);

    RequestId nextRequestId_ = 0;
    /// The holder is empty for an answer that comes from a cache.
    std::unordered_map<RequestId, Network::NetworkTaskHolder> unanswered_;
    Util::FifoCache<LatLon, vboost::shared_ptr<NodeIdData>, HashLatLon, EqLatLon, POSITIONS_KEPT> positionCache_;
    Util::FifoCache<std::string, vboost::shared_ptr<IO::InputStream>, std::hash<std::string>, std::equal_to<>,
                    IMAGES_KEPT>
        imageCache_;
    Util::ThreadCallback deliveryThread_;
};

} // namespace StreetView
