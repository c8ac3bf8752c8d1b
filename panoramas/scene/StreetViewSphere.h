#pragma once

#include "common/src/network/RetryBackoff.h"
#include "pal/core/Clock.h"
#include "panoramas/data/StreetViewDataSource.h"
#include "panoramas/scene/Camera.h"
#include "panoramas/scene/Renderer.h"

#include <memory>
#include <optional>

namespace StreetView {

/// One level of one node's picture, on the inside of a sphere: a patch for each tile. It asks for the tiles that come
/// into view until it is retired, and then fades out. The data source must outlive it.
class StreetViewSphere {
public:
    /// Indices are 16-bit, and a part has up to 25 vertices.
    static constexpr int MAX_PARTS = 2621;

    /// Whether the level has tiles, and no more than can be drawn. Only then may a sphere be made of it.
    static bool canShow(const NodeData& node, int zoom);

    StreetViewSphere(StreetViewDataSource& dataSource, vboost::shared_ptr<NodeData> node, int zoom, float screenWidth);
    StreetViewSphere(const StreetViewSphere&) = delete;
    StreetViewSphere& operator=(const StreetViewSphere&) = delete;
    ~StreetViewSphere();

    /// Ignores a tile of another node or level, or from outside the grid. One without an image is asked for again
    /// once a wait has passed that grows with each failure in a row: the frames keep coming while a panorama is shown,
    /// and a tile that the server refuses would otherwise be asked for on every one.
    void nodeImageForDataReady(const NodeData& node, const TileData& tile);

    /// Whether every part has its picture.
    [[nodiscard]] bool ready() const;

    void update(int elapsedMs, const Viewpoint& viewpoint);
    void render(Renderer& renderer, const Viewpoint& viewpoint) const;

    /// Retires the sphere.
    void cancelAllPendingRequests();
    [[nodiscard]] bool hasFadedOut() const { return fadeStepsLeft_ == 0; }

    void clearOffScreenData();
    void onContextLost();

    /// With a margin, so that tiles are there before they scroll in.
    static bool isPointOnScreen(const Vertex3f& point, const Viewpoint& viewpoint);

private:
    static constexpr int FADE_STEPS = 5;

    struct SpherePart {
        TilePlace tile;
        int firstIndex = 0;
        int indexCount = 0;
        std::array<Vertex3f, 4> corners;
        std::unique_ptr<Render::Texture> texture;
        bool requested = false;
        bool visible = false;
        Network::RetryBackoff backoff;
        Pal::Nanoseconds retryAt{}; ///< On the monotonic clock.

        void setTextureImage(Image::SharedPtr image);
        void clearTextureImage();
    };

    class Builder;

    /// Null for a tile that is not this level's.
    SpherePart* partAt(const TilePlace& tile);

    void updatePartsVisibility(const Viewpoint& viewpoint);
    void fade(int elapsedMs);

    StreetViewDataSource& dataSource_;
    vboost::shared_ptr<NodeData> node_;
    int zoom_;
    float radius_;
    /// Column by column.
    std::vector<SpherePart> parts_;
    std::optional<Mesh> mesh_;
    bool active_ = true;
    int fadeStepsLeft_ = FADE_STEPS;
    int64_t fadeElapsedMs_ = 0;
};

} // namespace StreetView
