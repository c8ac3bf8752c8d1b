/*
 * Touches are only queued when they arrive; update answers them once the plate's place in this
 * frame is known, then lists the plate and its letters. That place is a fixed direction projected
 * anew. Layouts for both name and description are worked out each time, so that the animation can
 * blend them. press_ carries a press over to the frame of its release.
 */
#include "panoramas/scene/HouseMarkerView.h"

#include "common/src/math/CoordConversion.h"
#include "panoramas/scene/ScaleUtils.h"

#include <algorithm>

namespace StreetView {

namespace {

constexpr int LAST_ANIMATION_STEP = 15;
constexpr float MIN_PLATE_PADDING_PIXELS = 24;

Vertex3f directionTo(const GeoPosition& place, const GeoPosition& from)
{
    // A degree of longitude shrinks with the cosine of the latitude. At 60 degrees north, 0.002
    // degrees of longitude count as 0.001, so together with 0.001 degrees of latitude the bearing
    // is 45 degrees.
    const float east = std::cos(from.lat * Math::RADIANS_PER_DEGREE) * (place.lon - from.lon);
    const float distance = CoordConversion::getDistance(from.lat, from.lon, place.lat, place.lon);
    return directionOf(std::atan2(east, place.lat - from.lat), std::atan2(place.height - from.height, distance));
}

bool hits(const Vertex2f& point, const HouseMarkerView::Layout& layout, size_t scaleIndex)
{
    const auto margin = static_cast<float>(ScaleUtils::extraTapMargins.at(scaleIndex));
    const Vertex2f within = point - layout.plate;
    return within.x >= -margin && within.x <= layout.plateSize.x + margin && within.y >= -margin &&
           within.y <= layout.plateSize.y + margin;
}

Vertex2f between(const Vertex2f& from, const Vertex2f& to, float share)
{
    return from + (to - from) * share;
}

} // namespace

// The direction is taken from marker_, as the parameter has been moved from by then, so marker_
// must stay declared before direction_.
HouseMarkerView::HouseMarkerView(vboost::shared_ptr<HouseMarker> marker, const NodeData& node, FontManager& fonts)
    : marker_(std::move(marker))
    , direction_(directionTo(marker_->position, node.position))
    , shortLabel_(fonts)
    , detailedLabel_(fonts)
{}

HouseMarkerView::Layout HouseMarkerView::calcTextAndMarkerPos(const Vertex2f& point, size_t scaleIndex,
                                                              const Vertex2f& labelSize)
{
    const auto pixels = [scaleIndex](const auto& table) { return static_cast<float>(table.at(scaleIndex)); };
    // The point is the middle of the text's lower edge.
    const Vertex2f text = point - Vertex2f(labelSize.x / 2, labelSize.y);
    // If the minimal width is 60, a label of 30.4 gets a padding of 30 and a plate of 60; a label
    // of 80.6 gets the least padding, 24, and a plate of 104.
    const float padding =
        std::max(pixels(ScaleUtils::houseMarkerMinimalWidths) - std::round(labelSize.x), MIN_PLATE_PADDING_PIXELS);
    return {.text = text,
            .plate = text - Vertex2f(padding / 2, pixels(ScaleUtils::houseMarkerFontHeights)),
            .plateSize = {std::trunc(labelSize.x + padding), pixels(ScaleUtils::houseMarkerHeights)}};
}

void HouseMarkerView::update(size_t scaleIndex, const Viewpoint& viewpoint, RenderObjects& objects)
{
    const Camera& camera = viewpoint.camera;
    // Only the horizontal parts count. Behind the viewer nothing is listed and the animation
    // stands still, but touches are still answered, so a tap can narrow the plate.
    const bool ahead = direction_.x * camera.getTarget().x + direction_.z * camera.getTarget().z > 0;
    if (!ahead) {
        updateAnimationStateAfterPointerPress(camera, std::nullopt, scaleIndex);
        return;
    }

    shortLabel_.setText(UI::Label::FontSize::HOUSE, marker_->name, false);
    detailedLabel_.setText(UI::Label::FontSize::HOUSE, marker_->description, false);
    const Vertex2f point = camera.project(viewpoint.relative(direction_));
    const Layout brief = calcTextAndMarkerPos(point, scaleIndex, shortLabel_.getFullSize());
    const Layout detailed = calcTextAndMarkerPos(point, scaleIndex, detailedLabel_.getFullSize());

    // While an animation runs, touches are tested against the layout it started from.
    const bool wasWide = state_ == State::DETAILED || state_ == State::COLLAPSING;
    updateAnimationStateAfterPointerPress(camera, wasWide ? detailed : brief, scaleIndex);
    fillRenderObjects(objects, brief, detailed, scaleIndex);
}

void HouseMarkerView::resetPointerState()
{
    press_ = Press::NONE;
    // A press left in the queue would set press_ again at the next update, and its release could
    // then count as a tap.
    if (!touches_.empty() && touches_.back().pressed)
        touches_.pop_back();
}

void HouseMarkerView::setShortDescription()
{
    if (isDetailedDescription())
        animate(State::COLLAPSING);
}

void HouseMarkerView::updateAnimationStateAfterPointerPress(const Camera& camera, const std::optional<Layout>& layout,
                                                            size_t scaleIndex)
{
    for (const Touch& touch : touches_) {
        const Press here =
            layout && hits(camera.fromCentre(touch.pixel), *layout, scaleIndex) ? Press::INSIDE : Press::OUTSIDE;
        // A tap is a release on the same side of the plate's edge as its press. After
        // resetPointerState press_ is NONE, which matches neither side.
        const bool tapped = !touch.pressed && press_ == here;
        press_ = touch.pressed ? here : Press::NONE;
        if (tapped && here == Press::INSIDE && !isDetailedDescription())
            animate(State::EXPANDING);
        else if (tapped)
            setShortDescription();
    }
    touches_.clear();
}

void HouseMarkerView::fillRenderObjects(RenderObjects& objects, const Layout& brief, const Layout& detailed,
                                        size_t scaleIndex)
{
    UI::Label& label = state_ == State::SHORT ? shortLabel_ : detailedLabel_;
    Layout layout = state_ == State::SHORT ? brief : detailed;
    Vertex2f visibleArea = label.getFullSize();

    if (state_ == State::EXPANDING || state_ == State::COLLAPSING) {
        const bool expanding = state_ == State::EXPANDING;
        // At step 5 an expansion has a share of 1/3 and a collapse 2/3. Steps 0 to 15 are all
        // drawn.
        const float share = static_cast<float>(expanding ? step_ : LAST_ANIMATION_STEP - step_) / LAST_ANIMATION_STEP;
        layout = {.text = between(brief.text, detailed.text, share),
                  .plate = between(brief.plate, detailed.plate, share),
                  .plateSize = between(brief.plateSize, detailed.plateSize, share)};
        // The plate's width less the padding on both sides: 120 with the text 12 in leaves 96.
        visibleArea.x = layout.plateSize.x - 2 * std::abs(layout.text.x - layout.plate.x);
        if (++step_ > LAST_ANIMATION_STEP)
            state_ = expanding ? State::DETAILED : State::SHORT;
    }

    objects.houseMarkers.push_back({.sizeIndex = scaleIndex, .position = layout.plate, .width = layout.plateSize.x});
    label.updateTopLeftCorner(layout.text);
    label.updateVisibleArea(visibleArea);
    label.fillRenderObjects(objects);
}

void HouseMarkerView::animate(State state)
{
    state_ = state;
    step_ = 0;
}

} // namespace StreetView
