#pragma once

#include "common/src/math/Vertex.h"

namespace Math {

constexpr float PI = 3.1415927F;
constexpr float RADIANS_PER_DEGREE = 0.017453292F;
constexpr float DEGREES_PER_RADIAN = 57.295776F;

/// The integer nearest to the square root; 0 unless `a` is positive.
long long sqrt(long long a);

/// Of the difference with wrap-around, as positions are drawn.
unsigned long long squaredDistance(const Vertex2i& a, const Vertex2i& b);

/// Cuts each component towards zero, saturating.
Vertex2i truncated(const Vertex2f& v);

} // namespace Math
