#pragma once

#include "panoramas/scene/Renderer.h"

namespace StreetView {

/// The spinner in the middle of the screen: a ring of dots around which a gap runs.
class LoadingIndicatorView {
public:
    /// At least two dots. The lengths are pixels.
    LoadingIndicatorView(int dotCount, float radius, float dotSize);

    void update(int elapsedMs);

    /// Needs the flat projection.
    void render(Renderer& renderer) const;

    /// How bright a dot is now, from 0 (invisible) to one less than the number of dots.
    [[nodiscard]] int stepOf(int dot) const;

private:
    int dotCount_;
    int frame_ = 0;
    int64_t elapsedMs_ = 0;
    Mesh dots_;
    Render::Texture disc_;
};

} // namespace StreetView
