/*
 * Paints map content on a real surface and compares single pixels with expected colours. The
 * helpers of MapFrame put tiles, an overlay tile, a screen image or a position into objects, and
 * the next frame() draws whatever is there. Content stays from frame to frame until a test clears
 * it, and so do the night mode and the marker. Offsets count from the middle of the surface, where
 * the default tile covers -64 to 63 in both directions.
 */
#include "common/src/map/overlay/MyPosition.h"
#include "common/src/map/overlay/ScreenImage.h"
#include "common/src/map/overlay/SurfaceTile.h"
#include "common/src/tiles/Raster.h"
#include "tests/common/src/map/render/MapScene.h"
#include "tests/support/tiles/TileFixtures.h"

#include <functional>
#include <numeric>

namespace {

using Location::LocationPrecision;
using Maps::CameraRotationState;
using Math::Color;
using Testing::colorDistance;
using Testing::Picture;
using Quarters = std::array<Color, 4>;
using enum Picture::Png;

// Ordered top left, top right, bottom left, bottom right, the order in which expectQuarters
// samples.
constexpr Quarters UPRIGHT = {Color::red, Color::green, Color::blue, Color::white};
constexpr Color NIGHT{49, 48, 44};
// The colour distance allowed for JPEG tiles, whose pixels don't come back exactly.
constexpr int LOSSY = 4;

struct PaintList : Overlay::NativeOverlayRenderList {
    explicit PaintList(std::function<void()> painter) : body(std::move(painter)) {}
    void paint() override { body(); }

    std::function<void()> body;
};

// Adds fillers for the scene's objects. The position and the image cache live here, so they last
// for the whole test, over as many frames as it paints.
struct MapFrame : Testing::MapScene {
    /// Draws the square of tile `shown` from a raster of tile `source`.
    static void addTile(Orvik::TileVisList& list, const IO::Bytes& file, Orvik::TileID source,
                        const Orvik::TileID& shown)
    {
        // The source is taken by value because its layer is overwritten with that of the list
        // before decoding.
        source.layer = list.getLayer();
        const auto tile = vboost::dynamic_pointer_cast<Raster>(Testing::decodeTile(source, Testing::tileBlob(file)));
        ASSERT_TRUE(tile);
        // The second corner is the first corner of the diagonal neighbour, so the rectangle spans
        // exactly one tile at the zoom of the shown tile, whatever the zoom of the source.
        list.rects.push_back({tile, Positionable::getPosition(shown.x, shown.y, shown.zoom),
                              Positionable::getPosition(shown.x + 1, shown.y + 1, shown.zoom)});
    }

    static void addTile(Orvik::TileVisList& list, const IO::Bytes& file,
                        const Orvik::TileID& id = {TILE_X, TILE_Y, ZOOM})
    {
        addTile(list, file, id, id);
    }

    void addSurfaceTile(Color color)
    {
        // The order matters: drawTriangles sets the colour, and endDraw makes the pixels from it.
        // Without endDraw the context would hand out an empty buffer.
        const auto context = vboost::make_shared<Testing::FloodContext>(8, 8);
        context->drawTriangles({}, color);
        context->endDraw();
        objects.surfaceTiles = {vboost::make_shared<Overlay::SurfaceTile>(
            Overlay::SurfaceTile::TileID{TILE_X, TILE_Y, ZOOM}, Overlay::SurfaceTile::Stamps(), context)};
    }

    /// Centred, pixel for pixel.
    void showScreenImage(const Picture& picture, float degrees = 0)
    {
        const auto image = images.get(images.put(picture.width(), picture.height(), picture.raw(), false));
        const Vertex2i half(picture.width() / 2, picture.height() / 2);
        // The painter runs later, inside paintMap, so it copies the image handle, the half size
        // and the angle instead of referring to locals that are gone by then.
        objects.nativeRenderList = vboost::make_shared<PaintList>(
            [=, this] { image->paint(renderer, Math::toFloat(MIDDLE - half), Math::toFloat(MIDDLE + half), degrees); });
    }

    // Puts the fix where the camera looks, so zone and marker are centred on the surface. The
    // world radius is scaled by PIXEL, which makes radiusPixels count screen pixels: 50 puts the
    // zone's edge about 50 pixels from the middle. Call it again after moving the camera.
    void locate(LocationPrecision precision, CameraRotationState mode, int radiusPixels = 50)
    {
        Location::Location fix;
        fix.precision = precision;
        fix.accuracy = static_cast<float>(radiusPixels);
        fix.worldAccuracy = radiusPixels * PIXEL;
        fix.worldX = camera.getPosition().x;
        fix.worldY = camera.getPosition().y;
        position.onLocationChanged(nullptr, fix);
        position.onCameraRotateModeChanged(mode);
        objects.myPosition = &position;
    }

    void setMarker(const Picture& picture)
    {
        // The last argument, not the picture, decides how large the marker appears: one of 40 by
        // 40 pixels still ends between 8 and 12 pixels from the middle.
        position.setDirectionImage(Image::createImage(picture.raw(), picture.width(), picture.height(), 32), {20, 20});
    }

    // Checks four points of a single frame. Index 1 gives (reach, -reach), the top right. The
    // default reach of 32 is the centre of each 64 pixel quarter of a tile; smaller content needs
    // a smaller reach.
    void expectQuarters(const Quarters& expected, int tolerance = 0, int reach = 32)
    {
        const Picture picture = frame();
        for (int i = 0; i < 4; ++i) {
            const Color actual = colorAt(picture, i % 2 == 0 ? -reach : reach, i < 2 ? -reach : reach);
            EXPECT_LE(colorDistance(actual, expected[i]), tolerance) << "quarter " << i << " is " << actual;
        }
    }

    Overlay::ScreenImageCache images;
    MyPosition position;
};

TEST_F(MapFrame, EveryKindOfTileShowsUprightAndOnlyColouredPngsTurnAtNight)
{
    // What the quartered picture becomes without colour: its red and white quarters turn white,
    // green and blue turn black.
    constexpr Quarters GREYS = {Color::white, Color::black, Color::black, Color::white};
    Quarters inverted = UPRIGHT;
    for (Color& color : inverted)
        color = color.inverseRGB();
    const Picture square = Picture::quartered(128, 128);
    // Each case refers to a list inside objects, so adding to it and clearing it acts on the scene
    // itself. Coloured PNGs expect inverted quarters at night, while grey PNGs and JPEGs expect
    // the same colours as by day.
    const struct {
        Orvik::TileVisList& layer;
        IO::Bytes file;
        Quarters day;
        Quarters night;
        int tolerance = 0;
    } cases[] = {{objects.rasterLayer1, square.png(PALETTED, 2), UPRIGHT, inverted},
                 {objects.rasterLayer1, square.png(RGB), UPRIGHT, inverted},
                 {objects.rasterLayer3, square.png(RGBA), UPRIGHT, inverted},
                 {objects.rasterLayer3, Picture::quartered(50, 14).png(RGB), UPRIGHT, inverted},
                 {objects.rasterLayer1, square.png(GREY), GREYS, GREYS},
                 {objects.rasterLayer2, square.jpeg(), UPRIGHT, UPRIGHT, LOSSY},
                 {objects.rasterLayer2, square.jpeg(true), GREYS, GREYS, LOSSY}};
    for (const auto& each : cases) {
        for (const bool night : {false, true}) {
            SCOPED_TRACE(testing::Message() << "case " << &each - cases << " night " << night);
            renderer.setNightMode(night);
            addTile(each.layer, each.file);
            expectQuarters(night ? each.night : each.day, each.tolerance);
            // The tile ends at 63, so 70 shows the bare background, which follows the night mode
            // too.
            EXPECT_EQ(colorAt(70, 0), night ? NIGHT : Color::white);
            // The cases share layers that cover one another, so a tile left here could hide the
            // next one.
            each.layer.rects.clear();
        }
    }
}

TEST_F(MapFrame, TheWorldsLastTileLandsOnTheSamePixelsAsItsFirst)
{
    std::vector<Picture> frames;
    // At zoom 17 the tiles are numbered from 0 to 262143 along each axis. Both corners of the
    // world must give identical pictures, although the coordinates of the last tile are close to
    // the top of the int range.
    for (const int index : {0, (1 << 18) - 1}) {
        lookAtTile(index, index, 17);
        addTile(objects.rasterLayer1, Picture::quartered(128, 128).png(), {index, index, 17});
        frames.push_back(frame());
        objects.rasterLayer1.rects.clear();
    }
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(colorAt(frames[1], -64, -64), Color::red);
    // Together with the line above this fixes the left edge: -64 is the first pixel inside the
    // tile and -65 the last outside.
    EXPECT_EQ(colorAt(frames[1], -65, -64), Color::white);
    EXPECT_EQ(colorAt(frames[1], 63, -64), Color::green);
}

TEST_F(MapFrame, AParentStandingInShowsTheRightQuarterUpToItsEdges)
{
    // The parent is (20000, 10000). 40001 is odd and 20000 is even, so the shown tile is its top
    // right quarter, the green one.
    addTile(objects.rasterLayer1, Picture::quartered(128, 128).png(), {TILE_X / 2, TILE_Y / 2, ZOOM - 1},
            {TILE_X, TILE_Y, ZOOM});
    const Picture picture = frame();
    // This corner borders on the parent's red and white quarters. Filtering that reached over the
    // edge would mix their colours in.
    EXPECT_EQ(colorAt(picture, -64, 63), Color::green);
    EXPECT_EQ(colorAt(picture, 63, -64), Color::green);
}

// Nothing is removed between the steps. Each new kind has to win over all that was added before,
// so the order of the steps is the drawing order from bottom to top, with rasterLayer2 above
// rasterLayer3.
TEST_F(MapFrame, EachKindOfContentCoversTheKindsBeforeIt)
{
    addTile(objects.rasterLayer1, Picture(8, 8, Color::red).png());
    addTile(objects.rasterLayer3, Picture(8, 8, Color::green).png());
    EXPECT_EQ(colorAt(0, 0), Color::green);

    addTile(objects.rasterLayer2, Picture(8, 8, Color::gray).jpeg());
    EXPECT_LE(colorDistance(colorAt(0, 0), Color::gray), LOSSY);

    addSurfaceTile(Color::black);
    EXPECT_EQ(colorAt(0, 0), Color::black);

    // This mode shows zone and marker together, but no marker image is set yet, so only the zone
    // appears. It is blended, and over black just its own share of colour remains.
    locate(LocationPrecision::COARSE, CameraRotationState::BY_COMPASS);
    EXPECT_LE(colorDistance(colorAt(0, 0), {46, 39, 32}), 1) << "a quarter of the zone's colour";

    showScreenImage(Picture(8, 8, Color::blue));
    EXPECT_EQ(colorAt(0, 0), Color::blue);

    setMarker(Picture(8, 8, Color::red));
    EXPECT_EQ(colorAt(0, 0), Color::red);
}

TEST_F(MapFrame, ALostContextIsRebuiltAndDeadOwnersLeaveNoTexture)
{
    renderer.setNightMode(true);
    addTile(objects.rasterLayer1, Picture::quartered(128, 128).png(PALETTED));
    showScreenImage(Picture::quartered(100, 40));
    locate(LocationPrecision::COARSE, CameraRotationState::BY_COMPASS);
    setMarker(Picture(5, 5, Color::gray));
    const Picture before = frame();

    // The context goes first, then the renderer and the resources are told, and only then is a
    // frame drawn. Their texture ids belonged to the old context, so each texture has to be made
    // anew for the frame to equal the earlier one.
    surface.replaceContext();
    renderer.onContextLost();
    resources.invalidate();
    EXPECT_EQ(frame(), before);
    EXPECT_EQ(Testing::liveTextureCount(), 5);

    // The paint list holds an image handle of its own, so emptying the cache alone is not enough:
    // the list, the cache and the position all have to let go. The count is taken after one more
    // frame.
    objects = RenderObjects({});
    images = {};
    position.shutdownResource();
    paint();
    EXPECT_EQ(Testing::liveTextureCount(), 0);
}

TEST_F(MapFrame, QueuedTilesAppearOneAFrameAndAreAnnouncedOnceAfterIt)
{
    constexpr int TILES = 5;
    constexpr int TILE_PIXELS = 128;
    // Tiles 0 to 4 go to (-1, -1), (0, -1), (1, -1), (-1, 0) and (0, 0), so all of them are in
    // view and none overlap.
    const auto cellOf = [](int tile) { return Vertex2i(tile % 3 - 1, tile / 3 - 1); };
    std::array<int, TILES> announced{};
    for (int i = 0; i < TILES; ++i) {
        const Vertex2i cell = cellOf(i);
        addTile(objects.rasterLayer1, Picture(8, 8, Color::red).png(), {TILE_X + cell.x, TILE_Y + cell.y, ZOOM});
        // Queues the upload. Tiles that were not queued show in their first frame, but these have
        // to wait for their turn.
        objects.rasterLayer1.rects.back().tile->cacheResource(resources, [&announced, i] { ++announced[i]; });
    }

    // Frame n shows n tiles but has seen only n - 1 announcements, since the callback of a frame's
    // upload arrives with runPending at the end of the loop. The sixth frame proves that nothing
    // is shown or announced beyond the five.
    for (int frames = 1; frames <= TILES + 1; ++frames) {
        const Picture picture = frame();
        int shown = 0;
        for (int i = 0; i < TILES; ++i) {
            const Vertex2i middle = cellOf(i) * TILE_PIXELS;
            shown += colorAt(picture, middle.x, middle.y) == Color::red ? 1 : 0;
        }
        EXPECT_EQ(shown, std::min(frames, TILES)) << "frame " << frames;
        EXPECT_EQ(std::accumulate(announced.begin(), announced.end(), 0), std::min(frames - 1, TILES))
            << "announced while drawing frame " << frames;
        runPending();
    }
    EXPECT_EQ(announced, (std::array<int, TILES>{1, 1, 1, 1, 1}));
    EXPECT_EQ(Testing::liveTextureCount(), TILES);

    objects.rasterLayer1.rects.clear();
    paint();
    EXPECT_EQ(Testing::liveTextureCount(), 0);
}

TEST_F(MapFrame, AScreenImageDrawsPixelForPixelAndTurnsClockwise)
{
    // The largest values are 2 * 99 = 198 and 5 * 39 = 195, so they fit a byte and each pixel has
    // a colour of its own. Any shift, flip or smoothing would show up.
    const Picture ramp(100, 40, [](int x, int y) { return Color{std::uint8_t(2 * x), std::uint8_t(5 * y), 0}; });
    showScreenImage(ramp);
    const Picture shown = frame();
    EXPECT_EQ(Picture(100, 40, [&](int x, int y) { return colorAt(shown, x - 50, y - 20); }), ramp);

    showScreenImage(ramp, 90);
    const Picture turned = frame();
    // After a quarter turn clockwise the source's top left pixel (0, 0) is found at (19, -50), the
    // top right corner, and x runs downwards.
    EXPECT_EQ(Picture(100, 40, [&](int x, int y) { return colorAt(turned, 19 - y, x - 50); }), ramp);
}

TEST_F(MapFrame, AScreenImageWithTooFewBytesKeepsItsKeyButDrawsNothing)
{
    // The data is one row short of the 64 rows announced. put still gives a key and get still
    // finds an image.
    const std::int64_t key = images.put(64, 64, Picture(64, 63, Color::red).raw(), true);
    const auto image = images.get(key);
    ASSERT_TRUE(image);
    // Stretched over the whole surface, so if the image drew at all, the middle would not stay
    // white.
    objects.nativeRenderList = vboost::make_shared<PaintList>([&] { image->paint(renderer, {0, 0}, {480, 800}); });
    EXPECT_EQ(colorAt(0, 0), Color::white);

    images.erase(key);
    EXPECT_FALSE(images.get(key));
    // Keys don't start again with a new cache, so a key from one cache is not handed out again by
    // a later one. Even an empty image gets a key.
    EXPECT_GT(Overlay::ScreenImageCache().put(0, 0, {}, false), key);
}

TEST_F(MapFrame, TheFixAndTheRotateModeDecideBetweenZoneAndMarker)
{
    using enum LocationPrecision;
    // The zone needs a COARSE fix and a mode other than BY_COURSE; the marker needs a rotate mode
    // and some precision. A negative radius hides both.
    const struct {
        LocationPrecision precision;
        CameraRotationState mode;
        int radius;
        bool zone;
        bool marker;
    } cases[] = {{COARSE, CameraRotationState::NONE, 50, true, false},
                 {COARSE, CameraRotationState::BY_COMPASS, 50, true, true},
                 {COARSE, CameraRotationState::BY_COURSE, 50, false, true},
                 {FINE, CameraRotationState::BY_COMPASS, 50, false, true},
                 {NONE, CameraRotationState::BY_COMPASS, 50, false, false},
                 {COARSE, CameraRotationState::BY_COMPASS, -1, false, false}};
    setMarker(Picture(40, 40, Color::blue));
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        locate(each.precision, each.mode, each.radius);
        const Picture picture = frame();
        EXPECT_EQ(colorAt(picture, 0, 0) == Color::blue, each.marker);
        // 40 is outside the marker but inside the zone of radius 50; 51 falls on its ring, and 54
        // is past it.
        EXPECT_EQ(colorAt(picture, 40, 0) != Color::white, each.zone);
        EXPECT_EQ(colorDistance(colorAt(picture, 51, 0), {150, 131, 115}) <= 2, each.zone) << "the ring";
        EXPECT_EQ(colorAt(picture, 54, 0), Color::white);
    }
}

TEST_F(MapFrame, TheMarkerStaysUprightAndOfItsSizeWhileTheMapTurnsAndZooms)
{
    setMarker(Picture::quartered(40, 40));
    for (const bool hd : {false, true}) {
        settings.hd.set(hd);
        camera.setSize(camera.getWidth(), camera.getHeight());
        // A zoom between two levels and a turned map: neither may show in the marker.
        look(HOME, 12.5F, 120);
        locate(LocationPrecision::FINE, CameraRotationState::BY_COURSE);
        expectQuarters(UPRIGHT, 0, 8);
        // Just outside the marker at either density, while the samples 8 pixels from the middle
        // are inside.
        EXPECT_EQ(colorAt(-12, -8), Color::white);
    }
}

TEST_F(MapFrame, ClippingCountsFromTheTopAndEndsWithTheFrame)
{
    addTile(objects.rasterLayer1, Picture(8, 8, Color::red).png());
    // Spelled out instead of calling paint(), because the clipping has to be set between the start
    // of the frame and the drawing.
    renderer.beginFrame();
    // Left, top, right and bottom are 240, 0, 480 and 390. Right and bottom are exclusive: row
    // 389, at offset -11, is drawn and row 390 is not.
    renderer.setClippingRect({MIDDLE.x, 0, 2 * MIDDLE.x, MIDDLE.y - 10});
    renderer.paintMap(objects);
    const Picture clipped = Picture::of(surface);
    EXPECT_EQ(colorAt(clipped, 0, -11), Color::red);
    EXPECT_EQ(colorAt(clipped, -1, -11), Color::white);
    EXPECT_EQ(colorAt(clipped, 0, -10), Color::white);

    renderer.setNightMode(true);
    // The bottom left pixel lies outside the old rectangle on both axes. It takes the night colour
    // only if the clipping no longer limits the clearing of the new frame.
    EXPECT_EQ(frame().at(0, 799), NIGHT);
}

TEST(Renderer, AlignsByWholePixels)
{
    Vertex2f anchor(100, 100);
    // ALIGN_RIGHT wins over ALIGN_HCENTER: x is 100 - 30 = 70, not 85. Half of the height 5 is
    // rounded down to 2, so y is 98.
    Renderer::adjustAlignPosition(anchor.x, anchor.y, 30, 5,
                                  Renderer::ALIGN_RIGHT | Renderer::ALIGN_HCENTER | Renderer::ALIGN_VCENTER);
    EXPECT_EQ(anchor, Vertex2f(70, 98));
}

} // namespace
