#pragma once

#include "panoramas/scene/HouseMarkerTextureManager.h"
#include "panoramas/scene/HouseMarkerView.h"
#include "panoramas/scene/LoadingIndicatorView.h"
#include "panoramas/scene/StreetViewSphere.h"
#include "panoramas/scene/ThoroughfareView.h"

#include <list>
#include <map>

namespace StreetView {

/// Everything that the viewer draws, and the camera that looks at it. The controller fills it; the view updates and
/// renders it. Pixels count from the top-left corner. Main thread only.
class StreetViewScene {
public:
    using SpherePtr = vboost::shared_ptr<StreetViewSphere>;

    StreetViewScene(Render::ResourceManager& resources, FontManager& fonts);

    /// The zoom, as a power of two.
    float scale = 0;
    Camera camera;

    /// Null where the level has none.
    [[nodiscard]] SpherePtr getSphereForZoom(int zoom) const;
    void addSphereForZoom(int zoom, SpherePtr sphere);
    void removeSphereForZoom(int zoom) { spheres_.erase(zoom); }

    /// Retires a sphere, and draws it over the others until it has faded out.
    void setLastNodeSphere(SpherePtr sphere);

    void addThoroughfareView(vboost::shared_ptr<Thoroughfare> thoroughfare, const ThoroughfareStyle& style);
    void addHouseMarkerView(vboost::shared_ptr<HouseMarker> marker, const NodeData& node);
    void setLoadingIndicatorView(vboost::shared_ptr<LoadingIndicatorView> view) { loadingIndicator_ = std::move(view); }

    /// Removes the spheres, arrows and plates. The fading sphere, the spinner and the scale stay.
    void clearScene();

    void update(int elapsedMs);
    void render();

    /// What the last update listed.
    [[nodiscard]] const RenderObjects& getRenderObjects() const { return objects_; }

    /// Null when no arrow is there, or no guide line is near.
    [[nodiscard]] vboost::shared_ptr<Thoroughfare> getThoroughfareByScreenPosition(const Vertex2f& pixel) const;
    [[nodiscard]] vboost::shared_ptr<Thoroughfare> getNearestThoroughfare(const Vertex2f& pixel) const;

    void onPointerPressed(const Vertex2f& pixel);
    void onPointerReleased(const Vertex2f& pixel);
    void resetHouseMarkersPointerState();

    void onSizeChanged() { scaleIndex_ = ScaleUtils::getScaleIndex(); }
    void onMemoryWarning();
    void onContextLost();

private:
    [[nodiscard]] Viewpoint viewpoint() const { return {.camera = camera, .scale = scale}; }

    void updateSpheres(int elapsedMs);
    void updateHouseMarkers();
    void updateThroughfares();

    FontManager& fonts_;
    Renderer renderer_;
    HouseMarkerTextureManager houseMarkerTextures_;
    ThoroughfareViewData thoroughfareData_;
    /// The coarsest first, which is the order of drawing.
    std::map<int, SpherePtr, std::greater<>> spheres_;
    SpherePtr lastNodeSphere_;
    std::vector<vboost::shared_ptr<ThoroughfareView>> thoroughfareViews_;
    std::list<HouseMarkerView> houseMarkerViews_;
    vboost::shared_ptr<LoadingIndicatorView> loadingIndicator_;
    size_t scaleIndex_ = 0;
    RenderObjects objects_;
};

} // namespace StreetView
