/*
 * Drives a panorama viewer with scripted nodes and tiles and checks its camera, spinner, labels,
 * levels and taps. The first tests take one class alone; those on the fixture choose a node
 * through controller, answer the tile requests gathered in source.tiles, and step scene by hand.
 * The outcome is read from the scene's render objects or from rendered pixels. Animations move
 * with the calls to scene.update, so a test counts updates as frames.
 */
#include "common/src/math/Math.h"
#include "panoramas/JavaViewerPlatform.h"
#include "tests/panoramas/SampleNode.h"
#include "tests/support/HostTest.h"
#include "tests/support/graphics/Picture.h"

#include <set>

using namespace StreetView;
using namespace Testing;

namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 800;
constexpr float DEGREE = Math::RADIANS_PER_DEGREE;

class Viewer : public HostTest, protected ScriptedViewer {
protected:
    Viewer() : ScriptedViewer(WIDTH, HEIGHT) {}

    [[nodiscard]] const RenderObjects& listed() const { return scene.getRenderObjects(); }

    // Lists the zooms from 0 to 3 for which the scene holds a sphere. Zoom 3 is the coarse level
    // and 0 the most detailed, so {1, 3} is the normal view.
    [[nodiscard]] std::set<int> levels() const
    {
        std::set<int> found;
        for (int zoom = 0; zoom <= 3; ++zoom) {
            if (scene.getSphereForZoom(zoom))
                found.insert(zoom);
        }
        return found;
    }

    // Marker positions count from the centre of the screen and pointer positions from its corner,
    // so half the size is added: a plate at (-40, 30) is pressed at (215, 425). The plate must be
    // listed, because at() throws otherwise.
    void tapPlate(size_t plate)
    {
        const Vertex2f pixel =
            listed().houseMarkers.at(plate).position + Vertex2f(WIDTH / 2.0F + 15, HEIGHT / 2.0F - 5);
        scene.onPointerPressed(pixel);
        scene.onPointerReleased(pixel);
    }

    float widthAfter(int frames, size_t plate)
    {
        while (frames-- > 0)
            scene.update(16);
        return listed().houseMarkers.at(plate).width;
    }
};

} // namespace

TEST(PanoramaCamera, StaysInsideThePicture)
{
    StreetView::Camera camera;
    camera.setSize(WIDTH, HEIGHT);
    camera.setSpan(Math::PI, 0, 0);
    camera.rotateX(10);
    EXPECT_NEAR(camera.getPitch(), 65 * DEGREE, 1e-5);
    EXPECT_LT(camera.getTarget().y, 0);
    EXPECT_FLOAT_EQ(camera.getMinimumScale(), -0.7F);

    // A narrower span pulls in a pitch that was allowed before: without another rotation it falls
    // from 65 to 6 degrees.
    camera.setSpan(30 * DEGREE, 4 * DEGREE, 0);
    EXPECT_NEAR(camera.getPitch(), 6 * DEGREE, 1e-5);

    camera.rotateY(2);
    // Goes from a pixel to a ray and back. The projection is relative to the centre, so (100, 700)
    // returns as (-140, 300).
    const Vertex2f back = camera.project(camera.getScreenRay({100, 700}).direction);
    EXPECT_NEAR(back.x, 100 - WIDTH / 2, 0.1);
    EXPECT_NEAR(back.y, 700 - HEIGHT / 2, 0.1);
}

TEST(PanoramaSpinner, StepsEveryEighthFrameAndRepeatsAStepWhereItsRunsMeet)
{
    LoadingIndicatorView spinner(10, 25, 8);
    // Twenty-four updates make three steps, which puts step 0 at dot 3. Counting on, dot 9 has
    // step 6, dot 0 repeats it, and dots 1 and 2 end with 7 and 8.
    for (int frame = 0; frame < 3 * 8; ++frame)
        spinner.update(16);
    std::vector<int> steps;
    for (int dot = 0; dot < 10; ++dot)
        steps.push_back(spinner.stepOf(dot));
    EXPECT_EQ(steps, std::vector({6, 7, 8, 0, 1, 2, 3, 4, 5, 6}));
}

TEST(PanoramaLabel, DrawsEachLetterOnceAndSurvivesBadTextAndMissingMeasures)
{
    BlockLetterPlatform platform;
    FontManager fonts(platform);
    UI::Label label(fonts);
    label.setText(UI::Label::FontSize::STREET, "aéa\xE2\x82", true);
    EXPECT_EQ(platform.drawn, (std::vector<std::string>{"a", "é", "\uFFFD"}));
    EXPECT_EQ(label.getFullSize(), Vertex2f(50, 10));

    for (const auto& [width, letters] : {std::pair(20.0F, 2U), {21.0F, 3U}}) {
        RenderObjects objects;
        label.updateVisibleArea({width, 10});
        label.fillRenderObjects(objects);
        EXPECT_EQ(objects.labels.size(), letters);
    }

    platform.measureLimit = 0;
    label.setText(UI::Label::FontSize::STREET, "abc", true);
    EXPECT_EQ(label.getFullSize(), Vertex2f());
}

TEST(PanoramaLabel, AMeasureRecordGivesItsCountOfEntriesUpToTheLettersAndZeroWhereItIsShort)
{
    // The count claims a billion entries, but only two follow, 4 + 2 * 5 * 4 = 44 bytes in all.
    // The result is bounded by the letters asked for, not by this claim.
    struct {
        int32_t count = 1'000'000'000;
        float entries[2][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
    } record;
    const IO::ByteSpan bytes(reinterpret_cast<const unsigned char*>(&record), sizeof(record));

    const auto measures = JavaViewerPlatform::readMeasures(bytes, 3);
    ASSERT_EQ(measures.size(), 3U);
    EXPECT_EQ(measures[1].pen, Vertex2f(6, 7));
    EXPECT_EQ(measures[1].top, 10);
    EXPECT_EQ(measures[2].pen, Vertex2f());

    // One byte less cuts the last float of the second entry. That value alone becomes 0; the pen
    // before it is kept.
    const auto cut = JavaViewerPlatform::readMeasures(bytes.first(bytes.size() - 1), 2);
    ASSERT_EQ(cut.size(), 2U);
    EXPECT_EQ(cut[1].pen, Vertex2f(6, 7));
    EXPECT_EQ(cut[1].top, 0);

    record.count = 1;
    EXPECT_EQ(JavaViewerPlatform::readMeasures(bytes, 3).size(), 1U);
    EXPECT_TRUE(JavaViewerPlatform::readMeasures({}, 3).empty());
}

TEST_F(Viewer, AsksForTheCoarseTileThatItFacesFirstWhateverTheOrigin)
{
    source.nextNode = sampleNode();
    controller.setNodeNearestToLocation({}, -100);
    ASSERT_EQ(source.tiles.size(), 8U);
    EXPECT_EQ(source.tiles.front().place, (TilePlace{.x = 2, .y = 1, .zoom = 3}));
    EXPECT_EQ(source.tiles.back().place, (TilePlace{.x = 0, .y = 0, .zoom = 3}));

    show(sampleNode("<gml:horizontalAngle>0", "<gml:horizontalAngle>1e30"));
    EXPECT_EQ(levels(), std::set({1, 3}));
}

TEST_F(Viewer, TheOldNodeStaysUntilTheNewOneIsWholeAndThenFadesOut)
{
    const auto first = sampleNode();
    show(first);
    const auto old = scene.getSphereForZoom(3);
    source.nextNode = sampleNode();
    controller.setNodeById("east");
    // Copied before pop_back, since its callback is used after the request has left the list. The
    // new node now lacks one tile.
    const auto last = source.tiles.back();
    source.tiles.pop_back();
    source.deliver(tile);

    // None of these fills the gap: the first has no image, the second names the old node, and the
    // third is for another place.
    last.callback(*last.node, {.place = last.place});
    last.callback(*first, {.place = last.place, .image = tile});
    last.callback(*last.node, {.place = {.x = 4, .y = 0, .zoom = 3}, .image = tile});
    scene.update(0);
    EXPECT_EQ(scene.getSphereForZoom(3), old);
    EXPECT_TRUE(listed().loadingIndicator);

    last.callback(*last.node, {.place = last.place, .image = tile});
    int frames = 0;
    // One update runs before the counting starts, so 40 means that the old sphere is still last in
    // the list after 40 updates and gone from there after the 41st. The bound of 100 ends a fade
    // that never finishes.
    for (scene.update(16); listed().spheres.back() == old && frames < 100; scene.update(16))
        ++frames;
    EXPECT_EQ(frames, 5 * 8);
    EXPECT_FALSE(listed().loadingIndicator);
}

TEST_F(Viewer, TheDetailedLevelComesAtOneScaleAndGoesAtAnother)
{
    show(sampleNode());
    // The order matters, because level 0 comes and goes at different scales. On the way up it is
    // absent at 0.2 and present at 0.31; on the way down it is still there at 0.1 and gone at
    // -0.01. A pinch that wavers around one value therefore does not keep loading and dropping it.
    const std::pair<float, std::set<int>> steps[] = {
        {0.2F, {1, 3}}, {0.31F, {0, 1, 3}}, {0.1F, {0, 1, 3}}, {-0.01F, {1, 3}}, {5, {0, 1, 3}}};
    for (const auto& [scale, expected] : steps) {
        // setScale takes a factor, while scene.scale is a base-2 logarithm: from 0.2 to 0.31 the
        // factor is 2^0.11, about 1.08.
        controller.setScale(std::exp2(scale - scene.scale));
        EXPECT_EQ(levels(), expected) << scale;
    }
    controller.setScale(std::nanf(""));
    EXPECT_FLOAT_EQ(scene.scale, 0.6F);

    show(sampleNode("<height>1500", "<height>3001"));
    EXPECT_EQ(levels(), std::set({2, 3}));
}

TEST_F(Viewer, APinchWhileTheNextNodeLoadsTakesEffectWithThatNode)
{
    show(sampleNode());
    source.nextNode = sampleNode();
    controller.setNodeById("east");
    controller.setScale(2);
    EXPECT_EQ(levels(), std::set({1, 3})) << "no tile of the next node is drawn over this one";

    source.deliver(tile);
    EXPECT_EQ(levels(), std::set({0, 1, 3}));
}

TEST_F(Viewer, AMemoryWarningDropsWhatIsOutOfSight)
{
    show(sampleNode());
    // Loading while turned away leaves nothing to ask for after the warning. Turning back then
    // shows that the tiles behind were dropped, since they are requested again.
    scene.camera.rotateY(Math::PI);
    load();
    scene.onMemoryWarning();
    scene.update(0);
    EXPECT_TRUE(source.tiles.empty());
    scene.camera.rotateY(Math::PI);
    scene.update(0);
    ASSERT_FALSE(source.tiles.empty());
    EXPECT_EQ(source.tiles.front().place.zoom, 1);

    controller.setScale(2);
    controller.onMemoryWarning();
    controller.setScale(0.5F);
    EXPECT_EQ(levels(), std::set({0, 3}));
    show(sampleNode());
    EXPECT_EQ(levels(), std::set({1, 3}));
}

TEST_F(Viewer, AFailedFinerTileIsAskedForAgainEverLessOftenWhereverTheWallClockIsSetAndAnOversizedLevelNever)
{
    using namespace std::chrono_literals;
    stopClock();
    show(sampleNode());
    scene.onContextLost();
    scene.update(0);
    const size_t asked = source.tiles.size();
    ASSERT_GT(asked, 0U);
    // Each failure doubles the wait. The wall clock goes back an hour in every round, so a wait
    // measured by it would not end in time.
    for (const Pal::Nanoseconds wait : {1s, 2s, 4s}) {
        source.deliver(nullptr);
        scene.update(0);
        stepWallClock(-1h);
        advance(wait - 1ms);
        scene.update(0);
        EXPECT_EQ(source.tiles.size(), 0U)
            << "asked again within " << std::chrono::duration<double>(wait).count() << " s";
        advance(1ms);
        scene.update(0);
        EXPECT_EQ(source.tiles.size(), asked);
    }

    show(sampleNode("<width>2048", "<width>2147483647"));
    EXPECT_EQ(levels(), std::set({3}));
    EXPECT_EQ(platform.errors, 0);
}

TEST_F(Viewer, PartsBeyondSixteenBitsOfIndicesAreDrawnInPlace)
{
    const Phone::EglSurface surface(WIDTH, HEIGHT);
    scene.camera.rotateY(Math::PI);
    // 72 by 36 parts, of which those in the west come late.
    source.nextNode = sampleNode("<width>2048</width><height>1024", "<width>18432</width><height>9216");
    // 18432 / 256 = 72 and 9216 / 256 = 36, which makes 2592 parts. The coarse level is red, so a
    // late part drawn in the wrong place would leave red where white is expected.
    controller.setNodeById("node");
    source.deliver(Image::createImage(Picture(4, 4, Math::Color::red).raw(), 4, 4, 32));
    load();
    scene.render();
    EXPECT_EQ(Picture::of(surface).at(WIDTH / 2, 100), Math::Color::white);
}

TEST_F(Viewer, TheSpinnerDrawsItsDotsFromTheGapOnwardSoTheBrighterLieOnTop)
{
    // Four dots on one spot, so that each covers those drawn before it. After two steps the gap is at dot 2: the dots
    // are drawn in the order 2, 3, 0, 1, at the steps 0, 1, 1, 2 of a ramp from (50, alpha 0) to (255, alpha 200).
    constexpr int DOTS = 4;
    constexpr int STEPS_DRAWN[] = {0, 1, 1, 2};
    const Phone::EglSurface surface(WIDTH, HEIGHT);
    const auto spinner = vboost::make_shared<LoadingIndicatorView>(DOTS, 0.0F, 16.0F);
    scene.setLoadingIndicatorView(spinner);
    for (int update = 0; update < 2 * 2; ++update)
        scene.update(200);
    ASSERT_EQ(spinner->stepOf(2), 0);

    float expected = 64; // the viewer's background
    // Blends one dot after another, rounding each time as whole pixel values do. Step 0 leaves 64,
    // the two dots at step 1 (grey 118, alpha 66) give 78 and 88, and step 2 (grey 186, alpha 133)
    // gives 139.
    for (const int step : STEPS_DRAWN) {
        const float grey = static_cast<float>(50 + 205 * step / (DOTS - 1));
        const float alpha = static_cast<float>(200 * step / (DOTS - 1)) / 255;
        expected = std::round(grey * alpha + expected * (1 - alpha));
    }
    scene.render();
    EXPECT_NEAR(Picture::of(surface).at(WIDTH / 2, HEIGHT / 2).r, expected, 2);
}

TEST_F(Viewer, ArrowsAreHitBelowTheHorizonAndOneStreetIsNamedOnce)
{
    show(sampleNode());
    EXPECT_EQ(listed().labels.size(), 2U + 3);
    EXPECT_EQ(scene.getThoroughfareByScreenPosition({WIDTH / 2, 605})->href, "east");
    EXPECT_EQ(scene.getThoroughfareByScreenPosition({WIDTH / 2, 670})->href, "west");
    EXPECT_FALSE(scene.getThoroughfareByScreenPosition({20, 605}));
    EXPECT_EQ(scene.getNearestThoroughfare({WIDTH / 2 + 99, 450})->href, "east");
    EXPECT_FALSE(scene.getNearestThoroughfare({WIDTH / 2 + 101, 450}));

    show(sampleNode("<gml:name>Elm", "<gml:name>Ash"));
    EXPECT_EQ(listed().labels.size(), 2U + 3 + 3);
}

TEST_F(Viewer, APlateWidensOverSixteenFramesAndNarrowsWhenAnotherOpens)
{
    show(sampleNode());
    ASSERT_EQ(listed().houseMarkers.size(), 2U);
    tapPlate(0);
    EXPECT_EQ(widthAfter(1, 0), 37);
    EXPECT_LT(widthAfter(14, 0), 104);
    EXPECT_EQ(widthAfter(1, 0), 104);

    // The first plate narrows and the second widens during the same updates, which is why the
    // second is read with 0 frames.
    tapPlate(1);
    EXPECT_EQ(widthAfter(17, 0), 37);
    EXPECT_EQ(widthAfter(0, 1), 84);

    scene.onPointerPressed({});
    scene.resetHouseMarkersPointerState();
    scene.onPointerReleased({});
    EXPECT_EQ(widthAfter(17, 1), 84) << "a drag is no tap";

    // A tap beside the plates closes the open one even while none is in sight, as its width shows
    // after turning back.
    scene.camera.rotateY(Math::PI);
    scene.onPointerPressed({});
    scene.onPointerReleased({});
    scene.update(16);
    EXPECT_TRUE(listed().houseMarkers.empty());
    scene.camera.rotateY(Math::PI);
    EXPECT_EQ(widthAfter(17, 1), 37);
}
