#pragma once

#include "common/src/map/overlay/Context.h"
#include "pal/jni/Jni.h"

#include <memory>

namespace Overlay {

/// Draws with the platform's 2D library. All contexts share one path, two paints and a bitmap of each size, which is
/// safe because they all draw on the one worker thread.
class AndroidContext final : public Context {
public:
    /// Makes this the engine's kind of context. Only the first complete call counts.
    static void cacheResources(jobject strokePaint, jobject fillPaint, jobject bitmapConfig);

    AndroidContext(int width, int height) : size_{width, height} {}

    void beginDraw() override;
    void endDraw() override;

    [[nodiscard]] Vertex2i getSize() const override { return size_; }
    [[nodiscard]] const void* getData() const override { return pixels_.get(); }

    void drawPolyline(Points points, float width, Math::Color color) override;
    void drawQuadPolyline(Points points, float width, Math::Color color) override;
    void drawTriangles(Points points, Math::Color color) override;

private:
    void strokePath(float width, Math::Color color) const;
    void drawPath(Jni::Ref<> paint, Math::Color color) const;

    Vertex2i size_;
    jobject bitmap_ = nullptr; ///< The cache's.
    Jni::GlobalRef<> canvas_;
    std::unique_ptr<std::uint8_t[]> pixels_;
};

} // namespace Overlay
