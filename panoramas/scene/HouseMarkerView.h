#pragma once

#include "panoramas/data/NodeData.h"
#include "panoramas/scene/Camera.h"
#include "panoramas/scene/Label.h"

#include <optional>

namespace StreetView {

/// The plate over a house. It shows the marker's name; a tap widens it to the description, and any other narrows it.
class HouseMarkerView {
public:
    /// Top-left corners, from the centre of the screen.
    struct Layout {
        Vertex2f text;
        Vertex2f plate;
        Vertex2f plateSize;
    };

    HouseMarkerView(vboost::shared_ptr<HouseMarker> marker, const NodeData& node, FontManager& fonts);

    static Layout calcTextAndMarkerPos(const Vertex2f& point, size_t scaleIndex, const Vertex2f& labelSize);

    /// Once a frame: answers the presses and releases, moves the animation on, and lists what is to be drawn.
    void update(size_t scaleIndex, const Viewpoint& viewpoint, RenderObjects& objects);

    /// Pixels from the top-left corner.
    void onPointerPressed(const Vertex2f& pixel) { touches_.push_back({.pixel = pixel, .pressed = true}); }
    void onPointerReleased(const Vertex2f& pixel) { touches_.push_back({.pixel = pixel, .pressed = false}); }

    /// The touch under way has become a gesture, and is no tap.
    void resetPointerState();

    [[nodiscard]] bool isDetailedDescription() const { return state_ == State::DETAILED || state_ == State::EXPANDING; }
    void setShortDescription();

private:
    enum class State { SHORT, COLLAPSING, DETAILED, EXPANDING };
    enum class Press { NONE, INSIDE, OUTSIDE };

    struct Touch {
        Vertex2f pixel;
        bool pressed = false;
    };

    /// Without a plate on the screen, every touch is outside.
    void updateAnimationStateAfterPointerPress(const Camera& camera, const std::optional<Layout>& layout,
                                               size_t scaleIndex);
    void fillRenderObjects(RenderObjects& objects, const Layout& brief, const Layout& detailed, size_t scaleIndex);
    void animate(State state);

    vboost::shared_ptr<HouseMarker> marker_;
    Vertex3f direction_;
    UI::Label shortLabel_;
    UI::Label detailedLabel_;
    State state_ = State::SHORT;
    int step_ = 0;
    /// Since the last update.
    std::vector<Touch> touches_;
    Press press_ = Press::NONE;
};

} // namespace StreetView
