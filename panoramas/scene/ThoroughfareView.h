#pragma once

#include "panoramas/data/NodeData.h"
#include "panoramas/scene/Camera.h"
#include "panoramas/scene/Label.h"
#include "panoramas/scene/ThoroughfareViewData.h"

namespace StreetView {

struct ThoroughfareStyle {
    /// Half the guide line's width, and a third of half the arrow's.
    float width = 20;
    Rgba lineColor = {157.0F / 255, 236.0F / 255, 66.0F / 255, 0.5F};
    Rgba arrowColor = {0.87F, 0.87F, 0.87F, 1};
    Rgba focusedArrowColor = {1, 1, 1, 1};
};

/// The arrow to a neighbouring node, with its guide line and its street's name. All arrows spring from one point below
/// and ahead of the eye, so they stay in view as the camera turns. Pixels count from the top-left corner.
class ThoroughfareView {
public:
    static constexpr float THOROUGHFARE_DISTANCE = 700;
    static constexpr float ARROW_ELEVATION_Y = -190;
    static constexpr float LINE_ELEVATION_Y = -200;

    /// The distance of a point that lies behind the start of a line.
    static constexpr float OUT_OF_REACH = 1e9F;

    ThoroughfareView(vboost::shared_ptr<Thoroughfare> thoroughfare, const ThoroughfareStyle& style, FontManager& fonts);

    [[nodiscard]] const vboost::shared_ptr<Thoroughfare>& getThoroughfare() const { return thoroughfare_; }

    /// Places the name beside the arrow's head, and lists its letters.
    void fillLabel(RenderObjects& objects, const Viewpoint& viewpoint);
    void render(Renderer& renderer, const ThoroughfareViewData& data, const Viewpoint& viewpoint) const;

    /// Whether a tap hits the arrow, or near enough.
    [[nodiscard]] bool canSetHighlight(const Vertex2f& pixel, const Viewpoint& viewpoint) const;
    [[nodiscard]] float calcDistanceFromLineToPoint(const Vertex2f& pixel, const Viewpoint& viewpoint) const;

    /// To the line that starts at `a` and runs on through `b`.
    static float getDistanceFromPointToSegment(const Vertex2f& point, const Vertex2f& a, const Vertex2f& b);
    static float getArrowScale(const Camera& camera, float dpi);

private:
    /// What takes the two models to their places at this moment.
    struct Placement {
        Vertex3f anchor;
        Matrix line;
        Matrix arrow;
        /// Fits a model to the screen's size; applies first.
        Matrix fit;

        [[nodiscard]] Matrix world(const Matrix& model) const;
    };

    [[nodiscard]] Placement place(const Viewpoint& viewpoint) const;
    void renderLine(Renderer& renderer, const ThoroughfareViewData& data, const Placement& placement) const;
    void renderArrow(Renderer& renderer, const ThoroughfareViewData& data, const Placement& placement,
                     float screenHeight) const;

    vboost::shared_ptr<Thoroughfare> thoroughfare_;
    ThoroughfareStyle style_;
    float dpi_;
    Vertex3f direction_;
    UI::Label label_;
};

} // namespace StreetView
