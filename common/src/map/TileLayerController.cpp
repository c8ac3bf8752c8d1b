#include "common/src/map/TileLayerController.h"

#include "common/src/map/render/RenderObjects.h"
#include "common/src/tiles/Raster.h"

#include <algorithm>

namespace Maps {

namespace {

constexpr int OPAQUE_ALPHA = Data::OPAQUE_ALPHA;
constexpr int MIN_VECTOR_ZOOM = 14;
constexpr int LAST_VECTOR_TILE_ZOOM = 14;
constexpr int LAST_VECTOR_INDEX_TILE_ZOOM = 15;

int alphaOf(const Switch& fade)
{
    return fade.getScaledPhase(OPAQUE_ALPHA);
}

int alphaLeftOf(const Switch& fade)
{
    return (fade.getDuration() - fade.getPhase()) * OPAQUE_ALPHA / fade.getDuration();
}

void turnToward(Switch& fade, bool on)
{
    if (fade.getFinalState() != Switch::stateOf(on))
        fade.toggle();
}

bool overlaps(const Orvik::TileRect& a, const Orvik::TileRect& b)
{
    return a.topLeft.x < b.bottomRight.x && b.topLeft.x < a.bottomRight.x && a.topLeft.y < b.bottomRight.y &&
           b.topLeft.y < a.bottomRight.y;
}

bool isSameDraw(const Orvik::TileRect& a, const Orvik::TileRect& b)
{
    return a.tile == b.tile && a.topLeft == b.topLeft && a.bottomRight == b.bottomRight;
}

} // namespace

TileLayerController::TileLayerController(const Camera& camera, vboost::shared_ptr<Orvik::TileVisCache> cache,
                                         Settings& settings)
    : camera_(camera)
    , cache_(std::move(cache))
    , settings_(settings)
    , rasterSwitch_(Switch::DEFAULT_DURATION_MS, Switch::stateOf(settings.raster.get()))
{
    curLevel_.zoom = camera.getRoundedZoom();
    if (const auto mode = static_cast<size_t>(settings.rasterMode.get()); mode < RASTER_MODE_COUNT)
        modeSwitches_[mode].switchTo(Switch::State::ON, /*immediate=*/true);
    settings_.rasterMode.addListener(vboost::bind<&TileLayerController::onRasterModeChanged>(this));
}

TileLayerController::~TileLayerController()
{
    settings_.rasterMode.removeListener(vboost::bind<&TileLayerController::onRasterModeChanged>(this));
}

int TileLayerController::getActualZoomForLayer(Orvik::TileLayer layer, int zoom)
{
    if (layer == Orvik::TL_VECTOR)
        return std::clamp(zoom - 1, 0, LAST_VECTOR_TILE_ZOOM);
    if (layer == Orvik::TL_VECTOR_INDEX)
        return std::clamp(zoom - 2, 0, LAST_VECTOR_INDEX_TILE_ZOOM);
    return zoom;
}

void TileLayerController::update(int ms)
{
    if (const int zoom = camera_.getRoundedZoom(); zoom != curLevel_.zoom)
        zoomStart(zoom);
    zoomSwitch_.update(ms);
    camera_.calcVisibility(curLevel_.tiles, curLevel_.zoom);

    readMetaData();
    updateRaster2VectorState();
    rasterSwitch_.update(ms);
    for (Switch& modeSwitch : modeSwitches_)
        modeSwitch.update(ms);
}

void TileLayerController::fillObjects(RenderObjects* objects)
{
    const RasterLists lists = {&objects->rasterLayer1, &objects->rasterLayer2, &objects->rasterLayer3};
    for (Orvik::TileVisList* list : lists)
        list->rects.clear();
    // Every layer of the fading level comes first: it is drawn under the current one, and its tiles are asked for
    // before those of the current one.
    std::vector<Orvik::TileRect> gaps;
    if (zoomSwitch_.isMoving()) {
        fillLevel(lists, prevLevel_, alphaLeftOf(zoomSwitch_), false, gaps);
        fillLevel(lists, curLevel_, alphaOf(zoomSwitch_), true, gaps);
    } else {
        fillLevel(lists, curLevel_, OPAQUE_ALPHA, true, gaps);
    }
    keepPicture(*objects, gaps);
}

bool TileLayerController::isFeatureAvailable(MetaData::Feature feature, const Vertex2i& point, bool fallback) const
{
    Camera::VisTile tile{.visible = true};
    Positionable::getIndex(tile.x, tile.y, curLevel_.zoom, point);
    if (std::find(curLevel_.tiles.begin(), curLevel_.tiles.end(), tile) == curLevel_.tiles.end())
        return fallback;
    const MetaData* metaData = lookUpMetaData(tile);
    return metaData ? metaData->isFeatureAvailable(feature) : fallback;
}

std::string TileLayerController::getVoiceASR() const
{
    for (const Camera::VisTile& tile : curLevel_.tiles) {
        const MetaData* metaData = lookUpMetaData(tile);
        if (tile.visible && metaData && !metaData->getAsr().empty())
            return metaData->getAsr();
    }
    return "disabled";
}

/// A change in the middle of a fade starts it again, from the level that was coming in.
void TileLayerController::zoomStart(int zoom)
{
    std::swap(prevLevel_, curLevel_);
    curLevel_.zoom = zoom;
    zoomSwitch_.reset();
    zoomSwitch_.toggle();
}

void TileLayerController::readMetaData()
{
    stations_.clear();
    std::optional<bool> allVector;
    for (const Camera::VisTile& tile : curLevel_.tiles) {
        const MetaData* metaData = lookUpMetaData(tile);
        if (!tile.visible || !metaData)
            continue;
        allVector = allVector.value_or(true) && metaData->isFeatureAvailable(MetaData::FEATURE_VECTOR_MAP);
        stations_.insert(stations_.end(), metaData->getStations().begin(), metaData->getStations().end());
    }
    vectorAvailable_ = allVector.value_or(vectorAvailable_);
}

void TileLayerController::updateRaster2VectorState()
{
    const bool vectorCanServe =
        curLevel_.zoom >= MIN_VECTOR_ZOOM && vectorAvailable_ && settings_.rasterMode.get() == RasterMode::MAP;
    turnToward(rasterSwitch_, settings_.raster.get() || !vectorCanServe);
}

void TileLayerController::fillLevel(const RasterLists& lists, const ZoomLevel& level, int levelAlpha, bool isCurrent,
                                    std::vector<Orvik::TileRect>& gaps) const
{
    for (size_t mode = 0; mode < RASTER_MODE_COUNT; ++mode) {
        const Switch& modeSwitch = modeSwitches_[mode];
        const int alpha = levelAlpha * alphaOf(rasterSwitch_) * alphaOf(modeSwitch) / (OPAQUE_ALPHA * OPAQUE_ALPHA);
        // What cannot be seen is not looked up, and so is not loaded either.
        if (alpha == 0)
            continue;
        // Only the squares of the picture to come are kept; a layer on its way out leaves no gap of its own.
        const bool keepsGaps = isCurrent && modeSwitch.getFinalState() == Switch::State::ON;
        for (const Camera::VisTile& tile : level.tiles) {
            if (!lists[mode]->addTile(tile.x, tile.y, level.zoom, tile.visible, static_cast<uint8_t>(alpha)) &&
                keepsGaps)
                gaps.push_back({.tile = {},
                                .topLeft = Positionable::getPosition(tile.x, tile.y, level.zoom),
                                .bottomRight = Positionable::getPosition(tile.x + 1, tile.y + 1, level.zoom)});
        }
    }
}

/// The stand-ins go first into the list that is drawn first, whatever layer they come from. Their textures live as
/// long as the held picture does, which ends where the new tiles cover their squares or the view leaves them.
/// An old tile over a gap does not fade out, since nothing would fade in there: the picture would pale away to the
/// background before the new tile is in.
void TileLayerController::keepPicture(RenderObjects& objects, const std::vector<Orvik::TileRect>& gaps)
{
    const std::array drawingOrder = {&objects.rasterLayer1, &objects.rasterLayer3, &objects.rasterLayer2};
    const auto overGap = [&](const Orvik::TileRect& rect) {
        return std::any_of(gaps.begin(), gaps.end(), [&](const Orvik::TileRect& gap) { return overlaps(gap, rect); });
    };
    const auto heldAlpha = static_cast<uint8_t>(alphaOf(rasterSwitch_));
    const auto isDrawnNow = [&](const Orvik::TileRect& held) {
        return std::any_of(drawingOrder.begin(), drawingOrder.end(), [&](const Orvik::TileVisList* list) {
            return std::any_of(list->rects.begin(), list->rects.end(),
                               [&](const Orvik::TileRect& rect) { return isSameDraw(rect, held); });
        });
    };

    std::vector<Orvik::TileRect> standIns;
    for (Orvik::TileRect& held : heldPicture_) {
        if (overGap(held) && !isDrawnNow(held))
            standIns.push_back(std::move(held));
    }
    auto& first = objects.rasterLayer1.rects;
    first.insert(first.begin(), standIns.begin(), standIns.end());
    for (const Orvik::TileVisList* list : drawingOrder) {
        for (const Orvik::TileRect& rect : list->rects) {
            if (overGap(rect))
                rect.tile->setLayerAlpha(heldAlpha);
        }
    }

    heldPicture_.clear();
    for (const Orvik::TileVisList* list : drawingOrder)
        heldPicture_.insert(heldPicture_.end(), list->rects.begin(), list->rects.end());
}

/// The cache keeps the tile at least until the end of the frame.
const MetaData* TileLayerController::lookUpMetaData(const Camera::VisTile& tile) const
{
    return static_cast<const MetaData*>(cache_->get({tile.x, tile.y, curLevel_.zoom, Orvik::TL_METADATA}).get());
}

void TileLayerController::onRasterModeChanged(const RasterMode& mode)
{
    for (size_t index = 0; index < RASTER_MODE_COUNT; ++index)
        turnToward(modeSwitches_[index], index == static_cast<size_t>(mode));
}

} // namespace Maps
