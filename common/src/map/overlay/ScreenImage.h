#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/math/Vertex.h"
#include "common/src/render/Texture.h"

#include <cstdint>
#include <unordered_map>

class Renderer;

namespace Overlay {

/// A picture that the application draws over the map. It keeps its pixels, so it survives a lost context.
class ScreenImage final : public Render::ResourceDesc {
public:
    /// Copies RGBA rows, top first. With too few bytes the image draws nothing.
    ScreenImage(unsigned width, unsigned height, IO::ByteSpan pixels, bool filtered);

    /// Only from `NativeOverlayRenderList::paint`. The corners are in screen pixels; the image is then turned clockwise
    /// about its middle.
    void paint(Renderer& renderer, const Vertex2f& topLeft, const Vertex2f& bottomRight, float degrees = 0) const;

private:
    class ScreenImageResource;
    using ScreenImageFactory = Render::ResourceFactoryOf<ScreenImage, ScreenImageResource>;

    Image::SharedPtr image_;
    bool filtered_;
};

/// The application's pictures by key. No key is given out twice in a process. Main thread only.
class ScreenImageCache {
public:
    std::int64_t put(unsigned width, unsigned height, IO::ByteSpan pixels, bool filtered);

    /// Empty for an unknown key.
    [[nodiscard]] vboost::shared_ptr<ScreenImage> get(std::int64_t key) const;
    void erase(std::int64_t key) { images_.erase(key); }

private:
    std::unordered_map<std::int64_t, vboost::shared_ptr<ScreenImage>> images_;
};

} // namespace Overlay
