#include "common/src/math/Math.h"

#include "pal/core/Arithmetic.h"

#include <cmath>

namespace Math {

long long sqrt(long long a)
{
    if (a <= 0)
        return 0;
    const auto square = static_cast<unsigned long long>(a);
    auto root = static_cast<unsigned long long>(std::sqrt(static_cast<double>(a)));

    // The double is only an estimate for large values. The answer r has r * (r - 1) < a <= r * (r + 1).
    while (root * (root + 1) < square)
        ++root;
    while (root * (root - 1) >= square)
        --root;
    return static_cast<long long>(root);
}

unsigned long long squaredDistance(const Vertex2i& a, const Vertex2i& b)
{
    const auto square = [](long long value) { return static_cast<unsigned long long>(value * value); };
    const Vertex2i difference = a - b;
    return square(difference.x) + square(difference.y);
}

Vertex2i truncated(const Vertex2f& v)
{
    return {Pal::saturate(v.x), Pal::saturate(v.y)};
}

} // namespace Math
