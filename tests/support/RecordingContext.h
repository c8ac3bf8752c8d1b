/*
 * A drawing context without a surface: code under test draws on it, and the test then reads the
 * polylines from strokes in the order of the calls. The other drawing calls leave no trace.
 */
#pragma once

#include "common/src/map/overlay/Context.h"

#include <vector>

namespace Testing {

/// Remembers the polylines drawn on it.
class RecordingContext final : public Overlay::Context {
public:
    struct Stroke {
        std::vector<Vertex2f> points;
        float width;
        Math::Color color;
    };

    void beginDraw() override {}
    void endDraw() override {}
    [[nodiscard]] Vertex2i getSize() const override { return {}; }
    [[nodiscard]] const void* getData() const override { return nullptr; }
    void drawQuadPolyline(Points, float, Math::Color) override {}
    void drawTriangles(Points, Math::Color) override {}

    void drawPolyline(Points points, float width, Math::Color color) override
    {
        // The points are copied, so a stroke stays valid when the caller's own are gone.
        strokes.push_back({{points.begin(), points.end()}, width, color});
    }

    std::vector<Stroke> strokes;
};

} // namespace Testing
