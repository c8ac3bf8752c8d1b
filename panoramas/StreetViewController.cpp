/*
 * Takes the viewer from a position to a node id, then to the node's data, then to its coarse
 * tiles, each step started by the answer to the one before. Tiles gather in nextSphere_ while the
 * scene keeps the old node; once that sphere is ready, rebuildScene puts it into the scene and
 * finer levels follow. Lower zoom numbers mean more detail. setScale and onMemoryWarning add or
 * remove finer levels according to currentZoom_, which names the level wanted even where the node
 * cannot show it.
 */
#include "panoramas/StreetViewController.h"

#include "common/src/math/Math.h"
#include "common/src/network/NetworkManager.h"
#include "common/src/view/Interpolators.h"
#include "pal/core/Arithmetic.h"
#include "pal/core/Log.h"

#include <algorithm>

namespace StreetView {

namespace {

constexpr int COARSE_ZOOM = NodeData::COARSE_ZOOM;

/// A larger level 0 is never drawn.
constexpr int64_t MAX_DETAILED_PIXELS = 9'000'000;

/// The detailed level is loaded from this scale up, and dropped at 0.
constexpr float DETAILED_SCALE = 0.3F;
// Just under DETAILED_SCALE, so that a scale of exactly 0.3 passes the strict comparison in
// updateZoomLevels.
constexpr float NEARLY_DETAILED_SCALE = 0.29999F;
constexpr float MAX_SCALE = 0.6F;

constexpr int SPINNER_DOTS = 10;
constexpr float SPINNER_RADIUS_PIXELS = 25;
constexpr float SPINNER_DOT_PIXELS = 8;

/// The coarse tiles, from the one that the camera faces outward.
std::vector<TilePlace> coarseTilesFacing(float yaw, const NodeData& node)
{
    const ZoomSize& size = node.pixelSizeForZoom(COARSE_ZOOM);
    const float turns = normalizeDegrees(90 - (yaw + node.origin.horizontal) * Math::DEGREES_PER_RADIAN) / 360;
    // A yaw and origin of 0 give 90 degrees, a quarter turn, which is column 1 of 4. The upper
    // bound keeps a result rounded up to a full turn inside the grid.
    const int facedColumn = std::min(Pal::saturate(turns * static_cast<float>(size.columns)), size.columns - 1);
    const auto distance = [&](const TilePlace& tile) {
        return std::abs(tile.x - facedColumn) + std::abs(tile.y - size.rows / 2);
    };

    std::vector<TilePlace> tiles;
    // Goes column by column: with 2 rows, i = 3 is column 1, row 1.
    for (int i = 0; i < size.columns * size.rows; ++i)
        tiles.push_back({.x = i / size.rows, .y = i % size.rows, .zoom = COARSE_ZOOM});
    std::sort(tiles.begin(), tiles.end(), [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    return tiles;
}

} // namespace

StreetViewController::StreetViewController(StreetViewDataSource& dataSource, StreetViewScene& scene,
                                           ViewerPlatform& platform)
    : dataSource_(dataSource)
    , scene_(scene)
    , platform_(platform)
    , oldAndroid_(platform.isAndroid16())
{}

void StreetViewController::setNodeNearestToLocation(const LatLon& position, float direction)
{
    using Network::NetworkManager;
    // A direction that is not finite would spoil the camera's yaw for good, so it counts as 0. The
    // angle is kept until nodeDataReady turns the camera.
    startYaw_ = std::isfinite(direction) ? normalizeDegrees(direction) * Math::RADIANS_PER_DEGREE : 0;
    showLoadingIndicator();
    if (NetworkManager::getInstance()->getNetworkReachabilityStatus() == NetworkManager::NOT_REACHABLE)
        platform_.showErrorMessageAndClose();
    else
        dataSource_.requestNearestNodeIdByPosition(
            position, [this](const NodeIdData& found) { nodeIdReady(found); }, NO_PREVIEW);
}

void StreetViewController::setNodeById(const std::string& id)
{
    // Tiles still on their way for the present node are given up, so they do not compete with
    // those of the next one.
    dataSource_.cancelAllNodeImageForDataRequests(currentNode_);
    showLoadingIndicator();
    dataSource_.requestNodeDataById(
        id, [this](vboost::shared_ptr<NodeData> node) { nodeDataReady(std::move(node)); }, NO_PREVIEW);
}

void StreetViewController::setScale(float factor)
{
    // Written this way round to turn away NaN as well as negative factors. A factor of 0 gets
    // through: its logarithm is minus infinity, which the minimum scale below catches.
    if (!currentNode_ || !(factor >= 0))
        return;
    updateCameraSpan();
    // The scale is a base-2 logarithm, so factors add up: doubling from scale 0 asks for 1, which
    // is then limited to 0.6.
    float scale = std::log2(factor) + scene_.scale;
    kdLogFormatMessage("input scale: %.3f, desired scale: %.3f", factor, scale);

    // Between 0 and 0.3 no level is loaded or dropped. The gap keeps small pinches around one
    // threshold from loading and dropping the detailed level over and over.
    if (scale >= DETAILED_SCALE) {
        scale = std::min(scale, MAX_SCALE);
        if (!zoomLevelsStale_ && currentZoom_ != detailedZoom_)
            startLoadingNextZoom(detailedZoom_);
    } else if (scale <= 0) {
        scale = std::max(scale, scene_.camera.getMinimumScale());
        if (!zoomLevelsStale_) {
            scene_.removeSphereForZoom(detailedZoom_);
            currentZoom_ = currentZoom_ == detailedZoom_ ? normalZoom_ : currentZoom_;
        }
    }
    scene_.scale = scale;
    updateCameraSpan();
}

void StreetViewController::setFocusedThoroughfare(vboost::shared_ptr<Thoroughfare> thoroughfare)
{
    // The old flag is cleared before the new one is set, so focusing the same arrow again leaves
    // it focused.
    if (focusedThoroughfare_)
        focusedThoroughfare_->focused = false;
    focusedThoroughfare_ = std::move(thoroughfare);
    if (focusedThoroughfare_)
        focusedThoroughfare_->focused = true;
}

void StreetViewController::onMemoryWarning()
{
    // Only while zoomed in can the normal level go; the coarse one stays beneath. The flag then
    // keeps setScale from dropping the detailed level, as there would be no normal level to go
    // back to.
    if (currentZoom_ == detailedZoom_) {
        zoomLevelsStale_ = true;
        scene_.removeSphereForZoom(normalZoom_);
    }
}

void StreetViewController::nodeIdReady(const NodeIdData& found)
{
    if (found.id.empty())
        platform_.showPanoramsNotAvailableMessageAndClose();
    else
        setNodeById(found.id);
}

void StreetViewController::nodeDataReady(vboost::shared_ptr<NodeData> node)
{
    if (!node)
        return;
    if (!StreetViewSphere::canShow(*node, COARSE_ZOOM)) {
        platform_.showErrorMessageAndClose();
        return;
    }
    // The focused arrow belongs to the node being replaced.
    focusedThoroughfare_.reset();
    currentNode_ = std::move(node);
    updateZoomLevels();
    // The start angle is used up by the first node; later ones keep the direction the user is
    // looking in. The turn comes before loading, which orders the tiles by the camera's yaw.
    scene_.camera.rotateY(std::exchange(startYaw_, 0));
    startLoadingNextNode();
}

void StreetViewController::nodeImageForDataReady(const NodeData& node, const TileData& tile)
{
    // Tiles that arrive when no node is being prepared are ignored.
    if (!nextSphere_)
        return;
    nextSphere_->nodeImageForDataReady(node, tile);
    if (nextSphere_->ready())
        handleNextNodeReady();
}

void StreetViewController::showLoadingIndicator()
{
    if (!oldAndroid_)
        scene_.setLoadingIndicatorView(
            vboost::make_shared<LoadingIndicatorView>(SPINNER_DOTS, SPINNER_RADIUS_PIXELS, SPINNER_DOT_PIXELS));
}

void StreetViewController::updateZoomLevels()
{
    // A level 0 of 4000 by 2000 has 8 million pixels, so it becomes the detailed level and 1 the
    // normal one. At 8000 by 4000 they are 1 and 2. The product is taken in 64 bits so that large
    // sizes do not overflow.
    const ZoomSize& largest = currentNode_->pixelSizeForZoom(0);
    detailedZoom_ = int64_t{largest.width} * largest.height <= MAX_DETAILED_PIXELS ? 0 : 1;
    normalZoom_ = detailedZoom_ + 1;
    // While the levels were stale, setScale changed the scale but not currentZoom_, so the level
    // is worked out again from the scale.
    if (std::exchange(zoomLevelsStale_, false))
        currentZoom_ = scene_.scale > NEARLY_DETAILED_SCALE ? detailedZoom_ : normalZoom_;
}

void StreetViewController::startLoadingNextNode()
{
    // Has to exist before the first request, since nodeImageForDataReady drops tiles when there is
    // no sphere to take them.
    nextSphere_ = createStreetViewSphere(COARSE_ZOOM);
    for (const TilePlace& place : coarseTilesFacing(scene_.camera.getYaw(), *currentNode_)) {
        dataSource_.requestNodeImageforData(
            currentNode_, place, this,
            [this](const NodeData& node, const TileData& tile) { nodeImageForDataReady(node, tile); }, NO_PREVIEW);
    }
}

void StreetViewController::handleNextNodeReady()
{
    // Read before currentZoom_ is overwritten below. The old coarse sphere is likewise fetched
    // before rebuildScene replaces it.
    const bool zoomedIn = currentZoom_ == detailedZoom_;
    scene_.setLastNodeSphere(scene_.getSphereForZoom(COARSE_ZOOM));
    currentZoom_ = COARSE_ZOOM;
    rebuildScene();
    // Normally the normal level is loaded, and the detailed one too if the user was zoomed in. If
    // memory ran short while the tiles were loading, only the detailed one is.
    if (!zoomLevelsStale_)
        startLoadingNextZoom(normalZoom_);
    if (zoomLevelsStale_ || zoomedIn)
        startLoadingNextZoom(detailedZoom_);
}

void StreetViewController::rebuildScene()
{
    scene_.clearScene();
    scene_.setLoadingIndicatorView(nullptr);
    // Emptying nextSphere_ marks the preparation as finished; startLoadingNextZoom adds no level
    // before that.
    scene_.addSphereForZoom(COARSE_ZOOM, std::exchange(nextSphere_, nullptr));
    for (const auto& thoroughfare : currentNode_->thoroughfares) {
        // The data may have been shown before, with an arrow still marked as focused.
        thoroughfare->focused = false;
        scene_.addThoroughfareView(thoroughfare, ThoroughfareStyle());
    }
    for (const auto& marker : currentNode_->houseMarkers) {
        if (marker->markerStyle)
            scene_.addHouseMarkerView(marker, *currentNode_);
    }
    updateCameraSpan();
}

void StreetViewController::startLoadingNextZoom(int zoom)
{
    currentZoom_ = zoom;
    // While a node is being prepared, the scene still shows the one before; the level then comes with the node.
    if (!nextSphere_ && StreetViewSphere::canShow(*currentNode_, zoom))
        scene_.addSphereForZoom(zoom, createStreetViewSphere(zoom));
    updateCameraSpan();
}

// Reads currentNode_ without a test, so it may be called only once a node has arrived.
void StreetViewController::updateCameraSpan()
{
    // Where a level cannot be shown, it is the coarse one that the camera has to stay within.
    const int zoom = StreetViewSphere::canShow(*currentNode_, currentZoom_) ? currentZoom_ : COARSE_ZOOM;
    scene_.camera.setSpan(currentNode_->cameraProperties(zoom).span.vertical, currentNode_->origin.vertical,
                          scene_.scale);
}

StreetViewScene::SpherePtr StreetViewController::createStreetViewSphere(int zoom) const
{
    return vboost::make_shared<StreetViewSphere>(dataSource_, currentNode_, zoom, scene_.camera.getWidth());
}

} // namespace StreetView
