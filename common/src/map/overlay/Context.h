#pragma once

#include "common/src/math/Color.h"
#include "common/src/math/Vertex.h"
#include "pal/vboost/vboost.h"

#include <span>

namespace Overlay {

/// A transparent bitmap that overlays draw into, in pixels from the top left. The platform implements it.
/// It is made and drawn on the worker thread; afterwards the main thread reads its pixels and drops it.
class Context {
public:
    using SharedPtr = vboost::shared_ptr<Context>;
    using Factory = SharedPtr (*)(int width, int height);
    using Points = std::span<const Vertex2f>;

    /// Any thread. Returns the factory it replaces.
    static Factory setFactory(Factory factory);

    /// Empty while there is no factory, or when that fails.
    static SharedPtr create(int width, int height);

    virtual ~Context() = default;

    virtual void beginDraw() = 0;
    virtual void endDraw() = 0;

    [[nodiscard]] virtual Vertex2i getSize() const = 0;

    /// The RGBA rows, top first, as of the last `endDraw`; null before the first.
    [[nodiscard]] virtual const void* getData() const = 0;

    virtual void drawPolyline(Points points, float width, Math::Color color) = 0;

    /// After the first, the points are pairs of control point and end point; an odd one out is reached straight.
    virtual void drawQuadPolyline(Points points, float width, Math::Color color) = 0;

    /// Three points a triangle.
    virtual void drawTriangles(Points points, Math::Color color) = 0;
};

} // namespace Overlay
