/*
 * Draws a ring of dots from one mesh and one disc texture, both made in the constructor. update
 * moves frame_, the dot where the gap stands, and render colours each dot by its distance from
 * there.
 */
#include "panoramas/scene/LoadingIndicatorView.h"

#include "common/src/math/Math.h"

#include <algorithm>
#include <vector>

namespace StreetView {

namespace {

constexpr int FRAME_MS = 100;
constexpr int INDICES_PER_DOT = 6;
constexpr int DARKEST_GREY = 50;
constexpr int GREATEST_ALPHA = 200;
constexpr unsigned DISC_SIDE = 16;

Mesh ringOf(int dotCount, float radius, float dotSize)
{
    std::vector<TexturedVertex> vertices;
    std::vector<uint16_t> indices;
    for (int dot = 0; dot < dotCount; ++dot) {
        const float angle = 2 * Math::PI * static_cast<float>(dot) / static_cast<float>(dotCount);
        const Vertex2f centre = Vertex2f(std::cos(angle), std::sin(angle)) * radius;
        // The quads follow in dot order, so render finds dot n at index 6n. Indices of 16 bits are
        // enough for 16384 dots.
        for (const int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(4 * dot + corner));
        for (const Vertex2f& corner : {Vertex2f(0, 0), Vertex2f(0, 1), Vertex2f(1, 1), Vertex2f(1, 0)})
            vertices.push_back({Vertex3f(centre + (corner - Vertex2f(0.5F, 0.5F)) * dotSize, 0), corner});
    }
    return {vertices, indices};
}

/// A smooth disc, whose rim is touched up by hand where it meets the edges of the picture.
uint8_t discAlpha(int column, int row)
{
    static const struct {
        int row;
        int firstColumn;
        std::vector<uint8_t> alphas;
    } RIM[] = {
        {0, 0, {0, 0, 0, 0, 16, 96, 143, 191, 191, 143, 96, 24, 0, 0, 0, 0}},
        {1, 0, {0, 0, 0, 64, 231}},
        {4, 0, {16, 231}},
        {4, 14, {247, 32}},
        {7, 0, {207}},
        {7, 15, {239}},
        {15, 0, {0, 0, 0, 0, 56, 159, 207, 255, 255, 207, 159, 72, 0, 0, 0, 0}},
    };
    for (const auto& run : RIM) {
        // A pixel outside the runs is computed below: row 4 lists columns 0, 1, 14 and 15, so its
        // column 5 falls through.
        if (run.row == row && column >= run.firstColumn && column - run.firstColumn < std::ssize(run.alphas))
            return run.alphas[static_cast<size_t>(column - run.firstColumn)];
    }
    const float fromCentre = Math::length(Math::toFloat(Vertex2i(column, row)) - Vertex2f(7.55F, 7.6F));
    // Opaque up to 7.4 from the centre and clear from 8.4, with a ramp between: 7.9 gives 127. The
    // numbers fit a DISC_SIDE of 16.
    return static_cast<uint8_t>(255 * std::clamp(8.4F - fromCentre, 0.0F, 1.0F));
}

Math::Color discPixel(int column, int row)
{
    const uint8_t alpha = discAlpha(column, row);
    return alpha == 0 ? Math::Color{.a = 0} : Math::Color{255, 255, 255, alpha};
}

} // namespace

LoadingIndicatorView::LoadingIndicatorView(int dotCount, float radius, float dotSize)
    : dotCount_(dotCount)
    , dots_(ringOf(dotCount, radius, dotSize))
    , disc_(makeTexture(DISC_SIDE, discPixel))
{}

void LoadingIndicatorView::update(int elapsedMs)
{
    // At 40 ms a call, three calls add up to 120 and the fourth moves the gap. The surplus and the
    // fourth call's own time are dropped.
    if (elapsedMs_ <= FRAME_MS) {
        elapsedMs_ += elapsedMs;
        return;
    }
    elapsedMs_ = 0;
    frame_ = (frame_ + 1) % dotCount_;
}

void LoadingIndicatorView::render(Renderer& renderer) const
{
    renderer.setMesh(dots_);
    renderer.setTexture(disc_);
    // From the gap around the ring, so that where dots overlap the brighter ones lie on top.
    for (int drawn = 0; drawn < dotCount_; ++drawn) {
        const int dot = (frame_ + drawn) % dotCount_;
        const auto ramp = [&](int from, int to) {
            // Whole numbers: with 9 dots, step 4 gives a grey of 152 and an alpha of 100. A single
            // dot would make the divisor 0.
            const int level = from + (to - from) * stepOf(dot) / (dotCount_ - 1);
            return static_cast<float>(level) / 255;
        };
        const float grey = ramp(DARKEST_GREY, 255);
        renderer.setColor({grey, grey, grey, ramp(0, GREATEST_ALPHA)});
        renderer.drawTriangles(INDICES_PER_DOT * dot, INDICES_PER_DOT);
    }
}

// With 8 dots and frame_ at 3, dots 3 to 7 have steps 0 to 4, and dots 0 to 2 have steps 4 to 6.
// With frame_ at 0 the steps run from 0 to 7.
int LoadingIndicatorView::stepOf(int dot) const
{
    // The first and the last dot share a step.
    return dot >= frame_ ? dot - frame_ : dot - frame_ + dotCount_ - 1;
}

} // namespace StreetView
