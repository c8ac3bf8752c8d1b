/*
 * Drives each frame in two steps: update() empties one shared list of render objects and refills
 * it from the spheres, spinner, plates and arrows, and render() draws from that list. With no
 * depth test, the order of listing and drawing is what layers the picture. The viewpoint is put
 * together afresh from the camera and scale at each use, while labels stay where the last update
 * placed them. Hit tests ask the views directly and do not read the list.
 */
#include "panoramas/scene/StreetViewScene.h"

#include <algorithm>

namespace StreetView {

namespace {

// Inclusive: a tap 100 pixels from a guide line still picks it, one at 101 picks nothing.
constexpr float GUIDE_LINE_REACH_PIXELS = 100;

} // namespace

// The renderer keeps a reference to this scene's camera, which is declared before it and so is
// constructed first.
StreetViewScene::StreetViewScene(Render::ResourceManager& resources, FontManager& fonts)
    : fonts_(fonts)
    , renderer_(camera, resources)
{}

StreetViewScene::SpherePtr StreetViewScene::getSphereForZoom(int zoom) const
{
    const auto found = spheres_.find(zoom);
    return found != spheres_.end() ? found->second : nullptr;
}

// Replaces a sphere already held for that zoom. The sphere must not be null, because
// updateSpheres() calls through each entry unchecked.
void StreetViewScene::addSphereForZoom(int zoom, SpherePtr sphere)
{
    onSizeChanged();
    spheres_[zoom] = std::move(sphere);
}

// A sphere still fading from an earlier call is dropped at once, and null just empties the slot. A
// sphere that also stayed in spheres_ would be updated and listed twice a frame.
void StreetViewScene::setLastNodeSphere(SpherePtr sphere)
{
    lastNodeSphere_ = std::move(sphere);
    if (lastNodeSphere_)
        lastNodeSphere_->cancelAllPendingRequests();
}

void StreetViewScene::addThoroughfareView(vboost::shared_ptr<Thoroughfare> thoroughfare, const ThoroughfareStyle& style)
{
    thoroughfareViews_.push_back(vboost::make_shared<ThoroughfareView>(std::move(thoroughfare), style, fonts_));
}

void StreetViewScene::addHouseMarkerView(vboost::shared_ptr<HouseMarker> marker, const NodeData& node)
{
    houseMarkerViews_.emplace_back(std::move(marker), node, fonts_);
}

// The list from the last update is left alone, so getRenderObjects() reports the old content until
// the next update().
void StreetViewScene::clearScene()
{
    spheres_.clear();
    thoroughfareViews_.clear();
    houseMarkerViews_.clear();
}

void StreetViewScene::update(int elapsedMs)
{
    objects_.clear();
    updateSpheres(elapsedMs);
    if (loadingIndicator_)
        loadingIndicator_->update(elapsedMs);
    objects_.loadingIndicator = loadingIndicator_;
    updateHouseMarkers();
    updateThroughfares();
}

void StreetViewScene::render()
{
    renderer_.beginFrame();
    for (const auto& sphere : objects_.spheres)
        sphere->render(renderer_, viewpoint());
    for (const auto& arrow : objects_.thoroughfares)
        arrow->render(renderer_, thoroughfareData_, viewpoint());

    // What came before is placed in the world; from here on positions are pixels. Labels go last,
    // so that no plate covers their text.
    renderer_.set2DProj();
    if (objects_.loadingIndicator)
        objects_.loadingIndicator->render(renderer_);
    for (const auto& plate : objects_.houseMarkers)
        houseMarkerTextures_.renderHouseMarker(renderer_, plate);
    for (const auto& [position, texture] : objects_.labels)
        renderer_.renderTexture(position, sizeOf(*texture), *texture);
}

vboost::shared_ptr<Thoroughfare> StreetViewScene::getThoroughfareByScreenPosition(const Vertex2f& pixel) const
{
    for (const auto& view : thoroughfareViews_) {
        if (view->canSetHighlight(pixel, viewpoint()))
            return view->getThoroughfare();
    }
    return nullptr;
}

vboost::shared_ptr<Thoroughfare> StreetViewScene::getNearestThoroughfare(const Vertex2f& pixel) const
{
    vboost::shared_ptr<Thoroughfare> nearest;
    // With the strict comparison below, a line that reports OUT_OF_REACH is never picked, and on a
    // tie the arrow added first stays.
    float least = ThoroughfareView::OUT_OF_REACH;
    for (const auto& view : thoroughfareViews_) {
        if (const float distance = view->calcDistanceFromLineToPoint(pixel, viewpoint()); distance < least) {
            least = distance;
            nearest = view->getThoroughfare();
        }
    }
    return least <= GUIDE_LINE_REACH_PIXELS ? nearest : nullptr;
}

void StreetViewScene::onPointerPressed(const Vertex2f& pixel)
{
    for (HouseMarkerView& view : houseMarkerViews_)
        view.onPointerPressed(pixel);
}

void StreetViewScene::onPointerReleased(const Vertex2f& pixel)
{
    for (HouseMarkerView& view : houseMarkerViews_)
        view.onPointerReleased(pixel);
}

void StreetViewScene::resetHouseMarkersPointerState()
{
    for (HouseMarkerView& view : houseMarkerViews_)
        view.resetPointerState();
}

void StreetViewScene::onMemoryWarning()
{
    for (const auto& [zoom, sphere] : spheres_) {
        // The coarse level is the backdrop beneath the finer ones, so it keeps its pictures. Finer
        // parts dropped here are asked for again when they come into view.
        if (zoom != NodeData::COARSE_ZOOM)
            sphere->clearOffScreenData();
    }
}

void StreetViewScene::onContextLost()
{
    renderer_.onContextLost();
    for (const auto& [zoom, sphere] : spheres_)
        sphere->onContextLost();
    // A retired sphere requests no tiles, so once its textures are gone the rest of its fade draws
    // nothing.
    if (lastNodeSphere_)
        lastNodeSphere_->onContextLost();
}

void StreetViewScene::updateSpheres(int elapsedMs)
{
    const auto list = [&](const SpherePtr& sphere) {
        sphere->update(elapsedMs, viewpoint());
        objects_.spheres.emplace_back(sphere);
    };
    for (const auto& [zoom, sphere] : spheres_)
        list(sphere);
    if (lastNodeSphere_) {
        // Listed after the others so that it lies on top, and before the check, so its last frame
        // is still listed, with an alpha of 0.
        list(lastNodeSphere_);
        if (lastNodeSphere_->hasFadedOut())
            lastNodeSphere_.reset();
    }
}

/// At most one plate stays wide: the one opened last.
void StreetViewScene::updateHouseMarkers()
{
    const HouseMarkerView* opened = nullptr;
    for (HouseMarkerView& view : houseMarkerViews_) {
        const bool wasDetailed = view.isDetailedDescription();
        view.update(scaleIndex_, viewpoint(), objects_);
        // Only a plate that turned wide during this update counts. If two do so at once, the first
        // in the list wins; if none does, the second loop changes nothing.
        if (!opened && !wasDetailed && view.isDetailedDescription())
            opened = &view;
    }
    for (HouseMarkerView& view : houseMarkerViews_) {
        if (opened && &view != opened)
            view.setShortDescription();
    }
}

/// When all the arrows lead along one street, it is named once.
void StreetViewScene::updateThroughfares()
{
    // With no arrows, all_of is true without running the lambda, so front() is not reached on an
    // empty vector. Names A, A, A give one label, on the first arrow; A, A, B give three.
    const bool oneStreet = std::all_of(thoroughfareViews_.begin(), thoroughfareViews_.end(), [this](const auto& view) {
        return view->getThoroughfare()->name == thoroughfareViews_.front()->getThoroughfare()->name;
    });
    for (const auto& view : thoroughfareViews_) {
        if (!oneStreet || view == thoroughfareViews_.front())
            view->fillLabel(objects_, viewpoint());
        objects_.thoroughfares.emplace_back(view);
    }
}

} // namespace StreetView
