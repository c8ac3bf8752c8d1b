/*
 * Cuts each track into evenly spaced arrows, each a piece of the line with a head at its end.
 * `populateArrowsForTrack` works out the spacing in world units and moves three cursors along the
 * track, for the start, the tip and the base of the head. The bodies of all arrows lie one after
 * another in `bodyPoints_`, and `finishArrow` marks where each of them ends.
 */
#include "common/src/jams/JamsArrows.h"

#include "pal/core/Arithmetic.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t MAX_BODY_POINTS_PER_REPLY = 1'000'000;
constexpr float TOLERANCE = 1e-5F;

/// A place on a track that only ever moves forward.
class TrackCursor {
public:
    explicit TrackCursor(const Jams::Track& track) : track_(track) {}

    /// False when the track ends before that distance.
    bool advanceTo(float distance)
    {
        distance_ = distance;
        // The segment only moves on, so successive distances must not decrease; in return, all the
        // arrows of a track cost one walk along it.
        while (segment_ < track_.cumulativeLengths.size() && segmentEnd() < distance - TOLERANCE)
            ++segment_;
        return segment_ < track_.cumulativeLengths.size();
    }

    [[nodiscard]] size_t segment() const { return segment_; }
    [[nodiscard]] bool isAtSegmentEnd() const { return std::abs(segmentEnd() - distance_) < TOLERANCE; }

    [[nodiscard]] Vertex2i point() const
    {
        // Needs a segment to stand on, so call it only while `advanceTo` has returned true.
        // Returning the vertex itself at a segment's end also avoids dividing by the length of an
        // empty first segment.
        const Vertex2i& end = track_.points[segment_ + 1];
        if (isAtSegmentEnd())
            return end;
        const auto segmentStart = static_cast<float>(track_.distanceToStartOf(segment_));
        const Vertex2f weighted = Math::toFloat(end) * (distance_ - segmentStart) +
                                  Math::toFloat(track_.points[segment_]) * (segmentEnd() - distance_);
        const Vertex2f point = weighted / (segmentEnd() - segmentStart);
        return {Pal::saturate(point.x), Pal::saturate(point.y)};
    }

private:
    [[nodiscard]] float segmentEnd() const { return static_cast<float>(track_.cumulativeLengths[segment_]); }

    const Jams::Track& track_;
    size_t segment_ = 0;
    float distance_ = 0;
};

JamsArrows::Head makeHead(const Vertex2i& tip, const Vertex2i& base, float length, float height)
{
    // Points from the tip back along the line. With the tip at (10,0), the base at (0,0), length 4
    // and height 2, the sides are (6,-2) and (6,2), so the head is twice `height` wide.
    const Vertex2f back = Math::normalized(Math::toFloat(base - tip));
    const auto side = [&](float offset) {
        const int64_t dx = Pal::saturate(length * back.x - offset * back.y);
        const int64_t dy = Pal::saturate(length * back.y + offset * back.x);
        return Vertex2i(Pal::saturate(tip.x + dx), Pal::saturate(tip.y + dy));
    };
    return {side(height), tip, side(-height)};
}

} // namespace

bool JamsArrows::populateArrowsForTrack(const Jams::Track& track, const JamsStyle::Arrows& style, float unitsPerPixel,
                                        float widthScale)
{
    const auto toUnits = [&](float pixels) { return unitsPerPixel * pixels / widthScale; };
    const float dash = toUnits(style.dash);
    const float space = toUnits(style.space);
    const float headLength = toUnits(style.length);
    const float headHeight = toUnits(style.height);
    const float period = dash + space;
    // The last arrow needs no space after it, hence the extra one. A length of 100 with dash 20
    // and space 10 gives a room of 110 and 3 arrows; the 20 left over are halved, so they start at
    // 10, 40 and 70 and the last ends at 90.
    const float room = static_cast<float>(track.length()) + space;

    // A period that is not finite, or is less than a pixel, counts as no room, which bounds the
    // number of arrows.
    const int count = std::isfinite(period) && period >= unitsPerPixel ? Pal::saturate(room / period) : 0;
    if (count <= 0) {
        bodyPoints_.insert(bodyPoints_.end(), track.points.begin(), track.points.end());
        return finishArrow(std::nullopt);
    }

    const float firstStart = (room - static_cast<float>(count) * period) / 2;
    // Taken along the track, so that the head follows the line close to its tip, and never from
    // before the arrow's own start.
    const float tipToBase = std::min(dash, headLength / 2);
    TrackCursor start(track);
    TrackCursor tip(track);
    TrackCursor base(track);
    for (int i = 0; i < count; ++i) {
        const float from = firstStart + static_cast<float>(i) * period;
        // Rounding can put the last arrow past the track's end. It is dropped before any of its
        // points are added, so none are left over for the next arrow.
        if (!start.advanceTo(from) || !tip.advanceTo(from + dash) || !base.advanceTo(from + dash - tipToBase))
            break;
        bodyPoints_.push_back(start.point());
        // A start at a segment's end has already added that vertex, so the loop begins one further
        // on.
        for (size_t vertex = start.segment() + (start.isAtSegmentEnd() ? 2 : 1); vertex <= tip.segment(); ++vertex)
            bodyPoints_.push_back(track.points[vertex]);
        bodyPoints_.push_back(tip.point());
        if (!finishArrow(makeHead(bodyPoints_.back(), base.point(), headLength, headHeight)))
            return false;
    }
    return true;
}

std::span<const Vertex2i> JamsArrows::bodyOf(size_t arrow) const
{
    const size_t begin = arrow == 0 ? 0 : arrows_[arrow - 1].bodyEnd;
    return std::span(bodyPoints_).subspan(begin, arrows_[arrow].bodyEnd - begin);
}

bool JamsArrows::finishArrow(const std::optional<Head>& head)
{
    // Whatever was added since the previous arrow becomes this one's body, so its points must all
    // be in place by now.
    arrows_.push_back({.bodyEnd = static_cast<uint32_t>(bodyPoints_.size()), .head = head});
    return bodyPoints_.size() <= MAX_BODY_POINTS_PER_REPLY;
}
