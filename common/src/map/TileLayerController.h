#pragma once

#include "common/src/map/Camera.h"
#include "common/src/map/TileVisList.h"
#include "common/src/settings/Settings.h"
#include "common/src/tiles/MetaData.h"
#include "common/src/tiles/TileCache.h"

#include <array>

struct RenderObjects;

namespace Maps {

/// Decides for each frame which tiles make up the map, and how far each has faded in; looking them up is what
/// loads them. Also knows what the metadata tiles in view say. Main thread only.
class TileLayerController {
public:
    /// The camera and the settings outlive the controller. It is replaced whenever the cache is.
    TileLayerController(const Camera& camera, vboost::shared_ptr<Orvik::TileVisCache> cache, Settings& settings);
    TileLayerController(const TileLayerController&) = delete;
    TileLayerController& operator=(const TileLayerController&) = delete;
    ~TileLayerController();

    /// The zoom of a layer's tiles while the map is at `zoom`. Only the vector layers, which nothing loads, differ.
    [[nodiscard]] static int getActualZoomForLayer(Orvik::TileLayer layer, int zoom);

    /// Once a frame, after the camera's update and before `fillObjects`.
    void update(int ms);

    /// Fills the three raster lists. During a change of zoom the old tiles come first, and so lie underneath.
    /// Where a square in view has neither its own tile nor a coarser one, what the previous frame drew there stays,
    /// beneath everything and unfaded: the map keeps its picture through a change of zoom, layer or look until each new
    /// tile is in.
    void fillObjects(RenderObjects* objects);

    /// What the metadata under a world point says; `fallback` outside the view, or until that has loaded.
    [[nodiscard]] bool isFeatureAvailable(MetaData::Feature feature, const Vertex2i& point, bool fallback) const;

    /// The voice-recognition setting of the area in view, or "disabled".
    [[nodiscard]] std::string getVoiceASR() const;

    /// The stops of the metadata tiles in view, as of the last update.
    [[nodiscard]] const Transport::Stations& getStations() const { return stations_; }

private:
    static constexpr size_t RASTER_MODE_COUNT = 3;

    struct ZoomLevel {
        int zoom = 0;
        std::vector<Camera::VisTile> tiles;
    };

    void zoomStart(int zoom);
    void readMetaData();
    void updateRaster2VectorState();
    /// The squares in view of the current level that nothing covers are added to `gaps`.
    using RasterLists = std::array<Orvik::TileVisList*, RASTER_MODE_COUNT>;

    /// Adds a level's tiles to the lists of the raster layers. Only the current level leaves gaps to be kept.
    void fillLevel(const RasterLists& lists, const ZoomLevel& level, int levelAlpha, bool isCurrent,
                   std::vector<Orvik::TileRect>& gaps) const;
    void keepPicture(RenderObjects& objects, const std::vector<Orvik::TileRect>& gaps);
    [[nodiscard]] const MetaData* lookUpMetaData(const Camera::VisTile& tile) const;
    void onRasterModeChanged(const RasterMode& mode);

    const Camera& camera_;
    vboost::shared_ptr<Orvik::TileVisCache> cache_;
    Settings& settings_;

    ZoomLevel prevLevel_;
    ZoomLevel curLevel_;
    /// Turns on while the current level takes over from the previous one.
    Switch zoomSwitch_;
    /// Off where the raster layers leave the picture to a vector map.
    Switch rasterSwitch_;
    std::array<Switch, RASTER_MODE_COUNT> modeSwitches_;

    bool vectorAvailable_ = true;
    Transport::Stations stations_;
    /// What the last frame drew, in drawing order; it holds the textures that stand in for tiles on their way.
    std::vector<Orvik::TileRect> heldPicture_;
};

} // namespace Maps
