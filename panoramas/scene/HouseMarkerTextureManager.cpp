/*
 * Puts a plate together from two ends, a centre and a stretched background, out of the set of
 * pictures that sizeIndex selects.
 */
#include "panoramas/scene/HouseMarkerTextureManager.h"

#include "pal/core/Text.h"

namespace StreetView {

using Render::Texture;

namespace {

constexpr float FILLER_OVERLAP_PIXELS = 1;

Texture loadPiece(const char* size, const char* piece)
{
    const std::string name = Text::format("marker/marker_%s_%s.png", size, piece);
    return {Texture::Accessor::createResourceFileAccessor(false, Image::ImageFormat::PNG, name),
            Texture::Filter::NEAREST, Texture::WrapMode::CLAMP, Texture::WrapMode::CLAMP};
}

} // namespace

HouseMarkerTextureManager::Pieces::Pieces(const char* size)
    : left(loadPiece(size, "left"))
    , right(loadPiece(size, "right"))
    , centre(loadPiece(size, "center"))
    , background(loadPiece(size, "bk"))
{}

// The order is that of sizeIndex: 0 is small and 2 is big.
HouseMarkerTextureManager::HouseMarkerTextureManager() : sizes_{Pieces("small"), Pieces("medium"), Pieces("big")} {}

void HouseMarkerTextureManager::renderHouseMarker(Renderer& renderer,
                                                  const RenderObjects::HouseMarkerRenderObject& plate) const
{
    const Pieces& pieces = sizes_.at(plate.sizeIndex);
    const auto draw = [&](const Texture& piece, float offset, float width) {
        renderer.renderTexture(plate.position + Vertex2f(offset, 0), {width, sizeOf(piece).y}, piece);
    };
    const float left = sizeOf(pieces.left).x;
    const float centre = sizeOf(pieces.centre).x;
    const float right = sizeOf(pieces.right).x;
    draw(pieces.left, 0, left);
    draw(pieces.centre, (plate.width - centre) / 2, centre);
    draw(pieces.right, plate.width - right, right);

    // A plate 100 wide with pieces of 10, 20 and 10 leaves two gaps of 30. The fillers start at 9
    // and 59 and are 32 wide, so each laps one pixel over both its neighbours. When the pieces
    // already meet or overlap, there is nothing to fill.
    if (const float gap = (plate.width - left - centre - right) / 2; gap > 0) {
        for (const float offset : {left, plate.width - right - gap})
            draw(pieces.background, offset - FILLER_OVERLAP_PIXELS, gap + 2 * FILLER_OVERLAP_PIXELS);
    }
}

} // namespace StreetView
