#pragma once

#include "common/src/jams/Jams.h"
#include "common/src/jams/JamsStyleTable.h"

#include <array>
#include <span>

/// The direction arrows of all the tracks of one reply, in the tracks' own coordinates.
class JamsArrows {
public:
    /// One side, the tip, the other side.
    using Head = std::array<Vertex2i, 3>;

    /// Spreads as many arrows as fit evenly along the track; one too short for any gets a single shaft without a
    /// head. False when the arrows of the reply have become too many.
    [[nodiscard]] bool populateArrowsForTrack(const Jams::Track& track, const JamsStyle::Arrows& style,
                                              float unitsPerPixel, float widthScale);

    [[nodiscard]] size_t size() const { return arrows_.size(); }
    [[nodiscard]] const std::optional<Head>& headOf(size_t arrow) const { return arrows_[arrow].head; }
    [[nodiscard]] std::span<const Vertex2i> bodyOf(size_t arrow) const;

private:
    struct Arrow {
        /// Where its body ends in `bodyPoints_`, and the next one starts.
        uint32_t bodyEnd;
        std::optional<Head> head;
    };

    bool finishArrow(const std::optional<Head>& head);

    std::vector<Arrow> arrows_;
    std::vector<Vertex2i> bodyPoints_;
};
