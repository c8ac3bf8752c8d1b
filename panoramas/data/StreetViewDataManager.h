#pragma once

#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/tasking/TaskHolder.h"
#include "common/src/util/FifoCache.h"
#include "panoramas/data/StreetViewDataSource.h"

#include <list>

namespace StreetView {

/// Fetches from the panorama host, remembers nodes and encoded tiles, and decodes tiles on the worker thread.
class StreetViewDataManager final : public StreetViewDataSource {
public:
    /// What `TileData::image` holds. Null for bytes that are no JPEG, or one too wide for a texture.
    static vboost::shared_ptr<Image> decodeTile(IO::ByteSpan jpeg);

    /// A node's description that cannot be had leaves its caller unanswered, and ends the viewer through this instead.
    explicit StreetViewDataManager(std::function<void()> showErrorAndClose);

    void requestNearestNodeIdByPosition(const LatLon& position, NodeIdCallback callback, bool preview) override;
    void requestNodeDataById(const std::string& id, NodeCallback callback, bool preview) override;
    void requestNodeImageforData(vboost::shared_ptr<NodeData> node, const TilePlace& tile, const void* owner,
                                 TileCallback callback, bool preview) override;

    void cancelAllNodeImageForDataRequests(const vboost::shared_ptr<NodeData>& node) override;
    void cancelAllNodeImageForDataRequests(const void* owner) override;
    void cancelAllNodeImageForZoomRequests(int zoom) override;
    void cancelAllRequests() override;
    void clearAllCaches() override;

private:
    static constexpr size_t NODES_KEPT = 1000;
    static constexpr size_t TILES_KEPT = 260;

    using TileBytes = vboost::shared_ptr<const IO::Bytes>;

    struct TileKey {
        std::string nodeId;
        TilePlace tile;

        bool operator==(const TileKey&) const = default;
    };

    struct TileKeyHash {
        size_t operator()(const TileKey& key) const;
    };

    using ImageDataCache = Util::FifoCache<TileKey, TileBytes, TileKeyHash, std::equal_to<>, TILES_KEPT>;
    using NodeDataCache =
        Util::FifoCache<std::string, vboost::shared_ptr<NodeData>, std::hash<std::string>, std::equal_to<>, NODES_KEPT>;

    /// Destroying one cancels its download or its decoding.
    struct ImageRequest {
        vboost::shared_ptr<NodeData> node;
        TilePlace tile;
        const void* owner = nullptr;
        TileCallback callback;
        Network::NetworkTaskHolder download;
        Tasking::TaskHolder decoding{true};
    };
    using ImageRequests = std::list<ImageRequest>;

    void onImageReady(ImageRequests::iterator request, const TileBytes& bytes);
    void decode(ImageRequests::iterator request, TileBytes bytes);
    void answer(ImageRequests::iterator request, vboost::shared_ptr<Image> image);

    const std::function<void()> showErrorAndClose_;
    ImageDataCache imageCache_;
    NodeDataCache nodeCache_;
    Network::NetworkTaskHolder nearestNodeRequest_;
    Network::NetworkTaskHolder nodeDataRequest_;
    ImageRequests imageRequests_;
};

} // namespace StreetView
