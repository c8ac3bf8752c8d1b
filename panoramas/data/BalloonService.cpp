/*
 * Answers two kinds of question for map balloons, from memory when it can and from the panorama
 * host otherwise. A place takes one request; a picture takes two, since the node's description
 * must arrive before its image address is known. Every answer goes through answerNode or
 * answerImage, which drop it if the id has left `unanswered_` and tell the listeners otherwise.
 * Failed requests are reported with a null pointer and are not remembered.
 */
#include "panoramas/data/BalloonService.h"

#include "common/src/io/MemoryStreams.h"
#include "panoramas/data/Requests.h"

#include <cmath>

namespace StreetView {

namespace {

constexpr TilePlace PREVIEW_TILE{.x = 0, .y = 0, .zoom = NodeData::COARSE_ZOOM};
// About 0.11 m of latitude; the differences in latitude and longitude are added before the
// comparison.
constexpr double SAME_POSITION_DEGREES = 1e-6;

} // namespace

size_t BalloonService::HashLatLon::operator()(const LatLon& position) const
{
    return std::hash<float>()(position.lat) ^ std::hash<float>()(position.lon);
}

bool BalloonService::EqLatLon::operator()(const LatLon& a, const LatLon& b) const
{
    // False whenever a coordinate is NaN, even for a position compared with itself, which
    // onNearestNodeRequestReady relies on.
    return std::abs(a.lat - b.lat) + std::abs(a.lon - b.lon) < SAME_POSITION_DEGREES;
}

BalloonService::RequestId BalloonService::requestNodeIdByLocation(const LatLon& position)
{
    const RequestId id = nextRequestId_++;
    // The entry is made before the cache is asked, because answerNode stays silent for an id that
    // has none.
    Network::NetworkTaskHolder& task = unanswered_[id];
    if (auto known = positionCache_.get(position)) {
        deliveryThread_.post([this, id, data = std::move(*known)] { answerNode(id, data); });
        return id;
    }

    task.submit(vboost::make_shared<NearestNodeIdByPositionRequest>(
        position, PREVIEW, [this, id](const auto& data) { onNearestNodeRequestReady(id, data); }));
    return id;
}

BalloonService::RequestId BalloonService::requestBallonImageByNodeId(const std::string& nodeId)
{
    const RequestId id = nextRequestId_++;
    Network::NetworkTaskHolder& task = unanswered_[id];
    if (auto known = imageCache_.get(nodeId)) {
        deliveryThread_.post([this, id, image = std::move(*known)] { answerImage(id, image); });
        return id;
    }

    task.submit(vboost::make_shared<NodeDataByIdRequest>(nodeId, PREVIEW,
                                                         [this, id](const auto& node) { onNodeDataReady(id, node); }));
    return id;
}

void BalloonService::onNearestNodeRequestReady(RequestId id, const vboost::shared_ptr<NodeIdData>& data)
{
    if (data) {
        for (const LatLon& position : {data->requested, data->node}) {
            // A key that does not equal itself could never be evicted.
            if (EqLatLon()(position, position))
                positionCache_.put(position, data);
        }
    }
    answerNode(id, data);
}

void BalloonService::onNodeDataReady(RequestId id, const vboost::shared_ptr<NodeData>& node)
{
    if (!node) {
        answerImage(id, nullptr);
        return;
    }
    // The same entry carries the second request, so cancelRequest works on the id at either stage.
    unanswered_.at(id).submit(vboost::make_shared<NodeImageForDataRequest>(
        *node, PREVIEW_TILE, PREVIEW,
        [this, id, nodeId = node->id](const auto& bytes) { onImageReady(id, nodeId, bytes); }));
}

void BalloonService::onImageReady(RequestId id, const std::string& nodeId,
                                  const vboost::shared_ptr<const IO::Bytes>& bytes)
{
    vboost::shared_ptr<IO::InputStream> image;
    if (bytes) {
        image = vboost::make_shared<IO::StdVectorInputStream<unsigned char>>(*bytes);
        imageCache_.put(nodeId, image);
    }
    answerImage(id, image);
}

void BalloonService::answerNode(RequestId id, const vboost::shared_ptr<NodeIdData>& data)
{
    if (eraseTask(id))
        listeners.notify(&Listener::onNodeIdReady, data, id, data != nullptr);
}

void BalloonService::answerImage(RequestId id, const vboost::shared_ptr<IO::InputStream>& image)
{
    if (!eraseTask(id))
        return;
    listeners.forEach([&](const auto& listener) {
        // Rewound for each listener, since the one before may have read the shared stream to its
        // end.
        if (image)
            image->seek(0, KD_SEEK_SET);
        listener->onBalloonImageReady(image, id, image != nullptr);
    });
}

bool BalloonService::eraseTask(RequestId id)
{
    // Taken out of the map before any listener runs, so a listener that cancels this id finds
    // nothing, and an id is answered at most once.
    auto request = unanswered_.extract(id);
    if (request)
        request.mapped().onFinished();
    return !request.empty();
}

} // namespace StreetView
