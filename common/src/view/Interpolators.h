#pragma once

#include "common/src/math/Vertex.h"

/// Each interpolator gives the value `step` of `steps` of the way from `from` to `to`.

struct FloatInterpolator {
    [[nodiscard]] static float lerp(float from, float to, int step, int steps);
};

/// Degrees, the short way round. The result may lie outside [0, 360).
struct AngleInterpolator {
    [[nodiscard]] static float lerp(float from, float to, int step, int steps);
};

/// Truncates toward zero, and cannot overflow.
struct PointInterpolator {
    [[nodiscard]] static Vertex<2, int> lerp(const Vertex<2, int>& from, const Vertex<2, int>& to, int step, int steps);
};

/// Brings a finite angle into [0, 360).
[[nodiscard]] float normalizeDegrees(float degrees);
