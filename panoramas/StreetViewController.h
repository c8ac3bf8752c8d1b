#pragma once

#include "panoramas/ViewerPlatform.h"
#include "panoramas/scene/StreetViewScene.h"

namespace StreetView {

/// Decides what the viewer shows. A node appears once all the tiles of its coarse level are in; until then the node
/// before it stays. The normal level is then drawn over the coarse one, and the detailed level while the user is zoomed
/// in. Its arguments outlive it, and its owner cancels the data source's requests before destroying it.
class StreetViewController {
public:
    StreetViewController(StreetViewDataSource& dataSource, StreetViewScene& scene, ViewerPlatform& platform);

    /// `direction` is in degrees and is added to the camera's yaw, so the first view faces the bearing 90 - direction.
    void setNodeNearestToLocation(const LatLon& position, float direction);
    void setNodeById(const std::string& id);

    /// The node that is shown or being prepared; null at first.
    [[nodiscard]] const vboost::shared_ptr<NodeData>& getCurrentNode() const { return currentNode_; }

    /// Multiplies the zoom, within its limits.
    void setScale(float factor);

    [[nodiscard]] const vboost::shared_ptr<Thoroughfare>& getFocusedThoroughfare() const
    {
        return focusedThoroughfare_;
    }
    void setFocusedThoroughfare(vboost::shared_ptr<Thoroughfare> thoroughfare);

    void onMemoryWarning();

private:
    void nodeIdReady(const NodeIdData& found);
    void nodeDataReady(vboost::shared_ptr<NodeData> node);
    void nodeImageForDataReady(const NodeData& node, const TileData& tile);

    void showLoadingIndicator();
    void updateZoomLevels();
    void startLoadingNextNode();
    void handleNextNodeReady();
    void rebuildScene();
    void startLoadingNextZoom(int zoom);
    void updateCameraSpan();
    [[nodiscard]] StreetViewScene::SpherePtr createStreetViewSphere(int zoom) const;

    StreetViewDataSource& dataSource_;
    StreetViewScene& scene_;
    ViewerPlatform& platform_;
    const bool oldAndroid_;
    vboost::shared_ptr<NodeData> currentNode_;
    vboost::shared_ptr<Thoroughfare> focusedThoroughfare_;
    /// The coarse sphere of the node being prepared.
    StreetViewScene::SpherePtr nextSphere_;
    /// Applied when the next node's description arrives.
    float startYaw_ = 0;
    int currentZoom_ = NodeData::COARSE_ZOOM;
    int detailedZoom_ = 0;
    int normalZoom_ = 1;
    /// After a memory warning took the normal level away: no level comes or goes until the next node.
    bool zoomLevelsStale_ = false;
};

} // namespace StreetView
