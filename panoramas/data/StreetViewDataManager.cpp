/*
 * Serves node ids, node descriptions and decoded tiles to the viewer. Only one question of each of
 * the first two kinds is open at a time, and a newer one silently replaces it; tile requests run
 * side by side in `imageRequests_`. A tile goes from its download to the cache of encoded bytes,
 * then to decodeTile and last to answer; a cached one starts at the decoding. Callbacks hold list
 * iterators, which works because erasing a request also destroys the holders that would call them.
 */
#include "panoramas/data/StreetViewDataManager.h"

#include "common/src/render/Image.h"
#include "common/src/tasking/FunctionTask.h"
#include "pal/vboost/unordered.h"

#include <algorithm>
#include <utility>

namespace StreetView {

namespace {

constexpr unsigned MAX_TILE_WIDTH = 4096;

/// An empty callback asks for no answer.
template <class Callback, class... Args>
void answerIfAsked(const Callback& callback, Args&&... args)
{
    if (callback)
        callback(std::forward<Args>(args)...);
}

} // namespace

size_t StreetViewDataManager::TileKeyHash::operator()(const TileKey& key) const
{
    size_t hash = std::hash<std::string>()(key.nodeId);
    for (const int part : {key.tile.x, key.tile.y, key.tile.zoom})
        vboost::hash_combine(hash, part);
    return hash;
}

Image::SharedPtr StreetViewDataManager::decodeTile(IO::ByteSpan jpeg)
{
    const Image::SharedPtr decoded = Image::createImage(jpeg, Image::ImageFormat::JPEG);
    // The bound also limits memory: 4096 pixels of 3 bytes make a square of 48 MiB.
    if (!decoded || decoded->getWidth() > MAX_TILE_WIDTH)
        return nullptr;

    const unsigned side = decoded->getWidth();
    const auto stride = static_cast<size_t>(decoded->getStride());
    // Rows are copied in reverse order into a square as wide as the tile. A 256 by 100 tile fills
    // rows 255 down to 156 and leaves rows 0 to 155 zero; rows beyond the width are cut off.
    IO::Bytes square(side * stride);
    for (size_t row = 0; row < std::min(side, decoded->getHeight()); ++row)
        std::copy_n(&decoded->getData()[row * stride], stride, &square[(side - 1 - row) * stride]);
    return Image::createImage(square, side, side, static_cast<unsigned>(decoded->getBitsPerPixel()));
}

StreetViewDataManager::StreetViewDataManager(std::function<void()> showErrorAndClose)
    : showErrorAndClose_(std::move(showErrorAndClose))
{}

void StreetViewDataManager::requestNearestNodeIdByPosition(const LatLon& position, NodeIdCallback callback,
                                                           bool preview)
{
    nearestNodeRequest_.cancel();
    nearestNodeRequest_.submit(vboost::make_shared<NearestNodeIdByPositionRequest>(
        position, preview, [this, callback = std::move(callback)](const auto& found) {
            // Released before the callback, which may ask the next question through the same
            // holder. A failure reaches the callback as a NodeIdData with an empty id.
            nearestNodeRequest_.onFinished();
            answerIfAsked(callback, found ? *found : NodeIdData());
        }));
}

void StreetViewDataManager::requestNodeDataById(const std::string& id, NodeCallback callback, bool preview)
{
    // Cancelled even when the cache can answer, or the older question's reply could still arrive
    // afterwards.
    nodeDataRequest_.cancel();
    if (const auto known = nodeCache_.get(id)) {
        // Here the callback runs before this method returns, so the caller must be ready for it.
        answerIfAsked(callback, *known);
        return;
    }
    nodeDataRequest_.submit(
        vboost::make_shared<NodeDataByIdRequest>(id, preview, [this, callback = std::move(callback)](const auto& node) {
            nodeDataRequest_.onFinished();
            if (!node)
                return showErrorAndClose_();
            nodeCache_.put(node->id, node);
            answerIfAsked(callback, node);
        }));
}

void StreetViewDataManager::requestNodeImageforData(vboost::shared_ptr<NodeData> node, const TilePlace& tile,
                                                    const void* owner, TileCallback callback, bool preview)
{
    // Listed before the cache is asked, so that cancelling covers the decoding of cached bytes as
    // well. Equal requests are not merged; each gets its own answer.
    const auto request = imageRequests_.emplace(imageRequests_.end());
    request->node = std::move(node);
    request->tile = tile;
    request->owner = owner;
    request->callback = std::move(callback);

    if (auto known = imageCache_.get({request->node->id, tile})) {
        decode(request, std::move(*known));
        return;
    }
    request->download.submit(vboost::make_shared<NodeImageForDataRequest>(
        *request->node, tile, preview, [this, request](const TileBytes& bytes) { onImageReady(request, bytes); }));
}

void StreetViewDataManager::cancelAllNodeImageForDataRequests(const vboost::shared_ptr<NodeData>& node)
{
    // Compares pointers, not ids; a removed request gets no callback.
    imageRequests_.remove_if([&](const ImageRequest& request) { return request.node == node; });
}

void StreetViewDataManager::cancelAllNodeImageForDataRequests(const void* owner)
{
    imageRequests_.remove_if([&](const ImageRequest& request) { return request.owner == owner; });
}

void StreetViewDataManager::cancelAllNodeImageForZoomRequests(int zoom)
{
    imageRequests_.remove_if([&](const ImageRequest& request) { return request.tile.zoom == zoom; });
}

void StreetViewDataManager::cancelAllRequests()
{
    nearestNodeRequest_.cancel();
    nodeDataRequest_.cancel();
    imageRequests_.clear();
}

void StreetViewDataManager::clearAllCaches()
{
    // Requests under way hold their own node and bytes, so they carry on and may fill the caches
    // again.
    imageCache_.clear();
    nodeCache_.clear();
}

void StreetViewDataManager::onImageReady(ImageRequests::iterator request, const TileBytes& bytes)
{
    request->download.onFinished();
    if (!bytes) {
        answer(request, nullptr);
        return;
    }
    imageCache_.put({request->node->id, request->tile}, bytes);
    decode(request, bytes);
}

void StreetViewDataManager::decode(ImageRequests::iterator request, TileBytes bytes)
{
    // The task shares ownership of the bytes, so the cache may drop them meanwhile. decodeTile
    // touches no member, which lets it run on another thread.
    request->decoding.submit(Tasking::makeTask([bytes = std::move(bytes)] { return decodeTile(*bytes); },
                                               [this, request](Image::SharedPtr image) {
                                                   request->decoding.onFinished();
                                                   answer(request, std::move(image));
                                               }));
}

void StreetViewDataManager::answer(ImageRequests::iterator request, Image::SharedPtr image)
{
    // Off the list first, because the callback may cancel requests or destroy this manager.
    ImageRequests answered;
    // Splicing moves the element without invalidating `request`, so its node and callback live
    // until the callback has returned.
    answered.splice(answered.end(), imageRequests_, request);
    answerIfAsked(request->callback, *request->node, TileData{.place = request->tile, .image = std::move(image)});
}

} // namespace StreetView
