#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/math/Color.h"
#include "pal/vboost/unordered.h"
#include "pal/vboost/vboost.h"

#include <array>
#include <optional>

/// How the jam lines of one level look at some zooms. Sizes are in pixels at scale 1.
struct JamsStyle {
    /// Direction arrows, which repeat along the line: a shaft of `dash`, then a gap of `space`.
    struct Arrows {
        Math::Color color;
        float dash = 0;
        float space = 0;
        float thickness = 0;
        /// How far the head reaches to each side, and back along the shaft.
        float height = 0;
        float length = 0;
    };

    /// The lower is drawn first.
    int zorder = 0;
    Math::Color lineColor;
    float lineWidth = 0;
    std::optional<Arrows> arrows;
};

/// The traffic server's styles document (docs/formats/jams.md). Never changed once parsed, so any thread may read it.
class JamsStyleTable {
public:
    static constexpr int ZOOM_COUNT = 24;

    /// Empty unless the body, gzipped or plain, is a styles document. Incomplete elements are left out.
    [[nodiscard]] static vboost::shared_ptr<const JamsStyleTable> parse(IO::ByteSpan body);

    /// Null when there is no such style.
    [[nodiscard]] const JamsStyle* getStyle(int zoom, int level) const { return find(zoom, level); }

    /// The day style stands in for a missing one.
    [[nodiscard]] const JamsStyle* getStyleNightMode(int zoom, int level) const;

private:
    [[nodiscard]] const JamsStyle* find(int zoom, int64_t key) const;

    std::array<vboost::unordered_map<int64_t, JamsStyle>, ZOOM_COUNT> stylesByZoom_;
};
