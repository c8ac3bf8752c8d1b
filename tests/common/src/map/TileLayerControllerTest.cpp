/*
 * Checks which tiles the layer controller asks for and which it hands over for drawing, with the
 * network replaced by a scripted queue. A test places tiles in the cache or answers a queued
 * request, runs frames of a chosen length, and then looks at two ends: the requests in the
 * manager's queue and the rectangles in the render objects. Camera, settings, cache and controller
 * are shared by the helpers, so a change to the zoom or the raster mode takes effect with the next
 * frame. The time passed to a frame drives the fades.
 */
#include "common/src/map/TileLayerController.h"

#include "common/src/map/GlobalDataStorage.h"
#include "common/src/map/render/RenderObjects.h"
#include "common/src/network/NetworkManager.h"
#include "common/src/tiles/DataFactory.h"
#include "common/src/tiles/Raster.h"
#include "common/src/tiles/TileVisCacheImpl.h"
#include "tests/support/HostTest.h"
#include "tests/support/tiles/TileFixtures.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

namespace {

using namespace Orvik;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

/// The middle of tile (4000, 4000) of zoom 14.
constexpr Vertex2i CENTRE{(4000 << 16) + (1 << 15), (4000 << 16) + (1 << 15)};

/// The view is smaller than a tile, so at zoom 14 it and its margin lie in that one.
class TileLayers : public HostTest {
protected:
    // 64 pixels around the middle of a tile of 128 leave 32 free on each side.
    TileLayers()
    {
        settings.hd.set(false);
        settings.raster.set(true);
        settings.rasterMode.set(RasterMode::MAP);
        camera.getFlipSwitch().switchTo(Switch::State::ON, true);
        camera.setSize(64, 64);
        camera.setPosition(CENTRE);
        startAt(14);
    }

    // Replaces the controller, so the new one begins at this zoom and with the present settings,
    // without a fade from what was shown before.
    void startAt(float zoom)
    {
        camera.setZoom(zoom);
        controller.emplace(camera, cache, settings);
    }

    // One frame in its fixed order: the transform first, so the controller sees where the camera
    // now is, then the cache and the controller, then the objects to draw, and the swap of the
    // cache last. With 0 ms no fade moves on.
    void frame(int ms = 0)
    {
        camera.constructTransform();
        cache->update(ms);
        controller->update(ms);
        controller->fillObjects(&objects);
        cache->swap();
    }

    // A tile of zoom z is 1 << (30 - z) units wide, so the shift gives its index: 4000 at zoom 14,
    // 2000 at zoom 13, 500 at zoom 11.
    static TileID underCentre(int zoom, int layer = TL_MAP)
    {
        return {CENTRE.x >> (30 - zoom), CENTRE.y >> (30 - zoom), zoom, layer};
    }

    /// Puts a picture that has faded in into the memory.
    void store(const TileID& id)
    {
        const auto tile = DataFactory::createTile(nullptr, id);
        tile->initFromMainThread();
        // One second is longer than the fade, so the tile is fully opaque from its first frame.
        tile->update(1000);
        cache->put(id, tile);
    }

    void storeMetadata(const TileID& id, const std::string& xml)
    {
        // Goes through the real decoder, so the controller gets metadata as if it had been loaded.
        cache->put(id, decodeTile(id, tileBlob(IO::asBytes(xml))));
    }

    // The set merges the tiles of a layer and sorts by layer number, so expectations list the
    // layers in that order.
    [[nodiscard]] std::set<int> layersRequested() const
    {
        std::set<int> layers;
        for (const TileID& id : askedOfTheNetwork())
            layers.insert(id.layer);
        return layers;
    }

    /// What may reach the network: all but the coarser tiles that are asked of the disk alone.
    [[nodiscard]] std::vector<TileID> askedOfTheNetwork() const { return idsOf(false); }
    [[nodiscard]] std::vector<TileID> askedOfTheDiskAlone() const { return idsOf(true); }

    [[nodiscard]] std::vector<TileID> idsOf(bool onlyDisk) const
    {
        // Keeps the order of the queue, which some tests check.
        std::vector<TileID> ids;
        for (const auto& request : manager->queued) {
            if (request->onlyDisk == onlyDisk)
                ids.push_back(request->id);
        }
        return ids;
    }

    /// Reports the queued request for a tile.
    void answer(const TileID& id, TileLoadingResult result, vboost::shared_ptr<Tile> tile = {})
    {
        const auto request = std::find_if(manager->queued.begin(), manager->queued.end(),
                                          [&](const auto& queued) { return queued->id == id; });
        ASSERT_NE(request, manager->queued.end()) << id.zoom;
        // A copy of the pointer, since erasing invalidates the iterator. The request leaves the
        // queue before it is reported, so a new request for the same tile can be told from the old
        // one.
        const auto answered = *request;
        manager->queued.erase(request);
        answered->result = result;
        answered->tile = std::move(tile);
        manager->report(answered);
        // The request must not keep the picture alive once it has been delivered.
        answered->tile.reset();
    }

    /// The zoom and alpha of each tile drawn, in order.
    static std::vector<std::pair<int, int>> drawn(const TileVisList& list)
    {
        std::vector<std::pair<int, int>> tiles;
        for (const TileRect& rect : list.rects)
            tiles.emplace_back(rect.tile->getTileID().zoom, rect.tile->getAlpha());
        return tiles;
    }

    // Built from top to bottom and destroyed in reverse: the controller goes before the cache, the
    // camera and the settings that it was given.
    Settings settings;
    Camera camera{settings};
    vboost::shared_ptr<ScriptedTileManager> manager = vboost::make_shared<ScriptedTileManager>();
    vboost::shared_ptr<TileVisCache> cache = vboost::make_shared<Cache::TileVisCacheImpl>(manager);
    std::optional<Maps::TileLayerController> controller;
    RenderObjects objects{cache};
};

TEST_F(TileLayers, TheMarginIsLoadedButNotDrawn)
{
    // 120 pixels still fit into the centre tile of 128, but the margin now reaches its neighbours.
    camera.setSize(120, 120);
    frame();
    const std::vector<TileID> requested = manager->queuedIds();
    ASSERT_GT(requested.size(), 2U);
    // Metadata comes first in the queue, ahead of the pictures.
    EXPECT_EQ(requested.front().layer, TL_METADATA);
    for (const TileID& id : requested) {
        // Every picture asked for is now in memory, so the single rectangle below shows that the
        // margin is left out on purpose and not for want of tiles.
        if (id.layer == TL_MAP)
            store(id);
    }
    frame();
    ASSERT_EQ(objects.rasterLayer1.rects.size(), 1U);
    EXPECT_EQ(objects.rasterLayer1.rects[0].tile->getTileID(), underCentre(14));
}

TEST_F(TileLayers, ACachedTileOfUpToTwoZoomsLessCoversJustTheMissingSquare)
{
    // Three zooms less than 14 is one too many: the tile is in memory and still not used.
    store(underCentre(11));
    frame();
    EXPECT_THAT(objects.rasterLayer1.rects, IsEmpty());
    EXPECT_THAT(askedOfTheDiskAlone(), ElementsAre(underCentre(13)));
    // Clears the queue, so the checks in the loop see just the requests of the later frames.
    manager->cancelAllLoadingRequests();

    for (const int zoom : {12, 13, 14}) {
        store(underCentre(zoom));
        frame();
        ASSERT_THAT(drawn(objects.rasterLayer1), ElementsAre(std::pair(zoom, 255)));
        // Whichever zoom the picture comes from, the rectangle is the square of the missing zoom
        // 14 tile, so a coarser tile is drawn in part.
        EXPECT_EQ(objects.rasterLayer1.rects[0].topLeft, Vertex2i(4000 << 16, 4000 << 16));
        EXPECT_EQ(objects.rasterLayer1.rects[0].bottomRight, Vertex2i(4001 << 16, 4001 << 16));
        EXPECT_THAT(askedOfTheNetwork(), testing::Each(testing::Field(&TileID::zoom, 14)));
    }

    // An empty pointer records that the tile does not exist. Zoom 13 has to cover that square just
    // as it covers one that is still loading.
    cache->replace(underCentre(14), {});
    frame();
    EXPECT_THAT(drawn(objects.rasterLayer1), ElementsAre(std::pair(13, 255))) << "also where there is no such tile";
}

TEST_F(TileLayers, AMissingTileThatFailedIsCoveredByTheNearestCoarserTileThatTheDiskHas)
{
    // The test before this one does not ask for the network manager and sees a disk request in its
    // first frame. Here that request has to wait until the tile itself has failed.
    ASSERT_NE(Network::NetworkManager::getInstance(), nullptr);
    frame();
    EXPECT_THAT(askedOfTheDiskAlone(), IsEmpty()) << "online, the tile itself is on its way";
    answer(underCentre(14), TileLoadingResult::FAILED);
    frame();
    EXPECT_THAT(askedOfTheDiskAlone(), ElementsAre(underCentre(13)));
    frame();
    EXPECT_THAT(askedOfTheDiskAlone(), ElementsAre(underCentre(13))) << "once while it is on its way";

    // When the disk lacks zoom 13 as well, the search goes one zoom further out, to 12.
    answer(underCentre(13), TileLoadingResult::FAILED);
    frame();
    EXPECT_THAT(askedOfTheDiskAlone(), ElementsAre(underCentre(12)));
    const auto fromDisk = DataFactory::createTile(nullptr, underCentre(12));
    // Not aged as store does it, so the tile may still be fading in; the check below leaves its
    // alpha open.
    fromDisk->initFromMainThread();
    answer(underCentre(12), TileLoadingResult::LOADED, fromDisk);
    frame();
    ASSERT_THAT(drawn(objects.rasterLayer1), ElementsAre(testing::Pair(12, testing::_)));
    EXPECT_EQ(objects.rasterLayer1.rects[0].topLeft, Vertex2i(4000 << 16, 4000 << 16));
    EXPECT_THAT(askedOfTheDiskAlone(), IsEmpty());
    // The failed tile is not asked for again at once. The metadata request is still there because
    // nothing has answered it.
    EXPECT_THAT(askedOfTheNetwork(), ElementsAre(underCentre(14, TL_METADATA)))
        << "a tile that the disk lacks is not taken for one that failed";
    // After 31 seconds the tile that failed may be asked for again.
    advance(std::chrono::seconds(31));
    frame();
    EXPECT_THAT(askedOfTheNetwork(), ElementsAre(underCentre(14, TL_METADATA), underCentre(14)));
}

TEST_F(TileLayers, AChangeOfZoomFadesTheNewTilesInOverTheOld)
{
    camera.setSize(32, 32);
    store(underCentre(14));
    store(underCentre(13));
    frame();
    camera.setZoom(13.4F);
    frame(100);
    // The fade takes 500 ms: after 100 ms the new tile has 255 * 100 / 500 = 51 and the old one
    // the remaining 204.
    EXPECT_THAT(drawn(objects.rasterLayer1), ElementsAre(std::pair(14, 204), std::pair(13, 51)));
    // 100 + 400 ms complete the fade, and the old tile is no longer drawn.
    frame(400);
    EXPECT_THAT(drawn(objects.rasterLayer1), ElementsAre(std::pair(13, 255)));
}

TEST_F(TileLayers, WhatWasDrawnStaysAtFullStrengthWhereNoTileCoversItUntilTheNewTileIsIn)
{
    constexpr int FRAME_MS = 100;
    // 8 frames of 100 ms make 800 ms, well over the 500 ms of a fade.
    constexpr int FRAMES_PAST_EVERY_FADE = 8;
    const struct {
        const char* change;
        float zoomBefore;
        std::function<void()> act;
        TileID newTile;
        // False where the change itself empties the cache. Then nothing but the drawing holds the
        // old picture, and it has to be freed once the new one covers it.
        bool oldStaysInMemory;
    } cases[] = {
        {"zoom out", 14, [&] { camera.setZoom(13); }, underCentre(13), true},
        {"zoom in three levels", 11, [&] { camera.setZoom(14); }, underCentre(14), true},
        {"next layer", 14, [&] { settings.rasterMode.set(RasterMode::SATELLITE); }, underCentre(14, TL_SATELLITE),
         true},
        {"night", 14, [&] { cache->purge(true); }, underCentre(14), false},
    };
    for (const auto& step : cases) {
        // Starts each case with an empty cache and a new controller, so no tile of the case before
        // can cover the square.
        cache->purge(true);
        settings.rasterMode.set(RasterMode::MAP);
        startAt(step.zoomBefore);
        const TileID oldTile = underCentre(static_cast<int>(step.zoomBefore));
        store(oldTile);
        for (int settle = 0; settle < FRAMES_PAST_EVERY_FADE; ++settle)
            frame(FRAME_MS);
        // Weak, so that the test does not keep the picture alive itself and can see at the end
        // whether it was freed.
        const vboost::weak_ptr<Tile> old = cache->get(oldTile);
        ASSERT_THAT(objects.rasterLayer1.rects, testing::SizeIs(1)) << step.change;

        step.act();
        for (int wait = 0; wait < FRAMES_PAST_EVERY_FADE; ++wait) {
            frame(FRAME_MS);
            std::vector<vboost::shared_ptr<Raster>> shown;
            // Looks through all three lists, so a picture drawn twice or in another layer is
            // noticed.
            for (const TileVisList* list : {&objects.rasterLayer1, &objects.rasterLayer3, &objects.rasterLayer2})
                for (const TileRect& rect : list->rects)
                    shown.push_back(rect.tile);
            // Compares the pictures themselves, not their ids: in the night case the old and the
            // new tile have the same id.
            EXPECT_THAT(shown, ElementsAre(old.lock())) << step.change << ", frame " << wait;
            EXPECT_EQ(old.lock()->getAlpha(), Data::OPAQUE_ALPHA) << step.change << ", frame " << wait << " pales";
        }

        store(step.newTile);
        frame(FRAME_MS);
        const TileVisList& newList = step.newTile.layer == TL_SATELLITE ? objects.rasterLayer2 : objects.rasterLayer1;
        EXPECT_THAT(newList.rects, testing::SizeIs(1)) << step.change;
        // The stored tile is already opaque, so one frame is enough to stop drawing the old one.
        EXPECT_THAT(objects.rasterLayer1.rects.size() + objects.rasterLayer2.rects.size(), 1U) << step.change;
        EXPECT_EQ(newList.rects.at(0).tile->getTileID(), step.newTile) << step.change;
        EXPECT_EQ(old.expired(), !step.oldStaysInMemory) << step.change << ": the held texture is let go";
    }
}

TEST_F(TileLayers, EveryLayerOfTheFadingLevelIsAskedForBeforeThoseOfTheCurrentOne)
{
    frame();
    camera.setZoom(13.4F);
    settings.rasterMode.set(RasterMode::SATELLITE);
    frame(100);
    std::vector<TileID> pictures;
    for (const TileID& id : askedOfTheNetwork()) {
        // Metadata is left out, as only the order of the pictures is checked here.
        if (id.layer != TL_METADATA)
            pictures.push_back(id);
    }
    // The fading zoom 14 comes before zoom 13, and within each zoom the map comes before the
    // satellite picture that replaces it.
    EXPECT_THAT(pictures, ElementsAre(underCentre(14), underCentre(14, TL_SATELLITE), underCentre(13),
                                      underCentre(13, TL_SATELLITE)));
}

TEST_F(TileLayers, ANewLayerFadesInAlsoWhereTheOldLayerHasNoTile)
{
    constexpr int FRAME_MS = 100;
    constexpr int FRAMES_OF_THE_FADE = 5;
    const TileID satellite = underCentre(14, TL_SATELLITE);
    // This picture is in memory at full strength; the change of layer has to take it back to the
    // start of a fade.
    store(satellite);
    frame(FRAME_MS);
    ASSERT_THAT(objects.rasterLayer1.rects, IsEmpty());

    settings.rasterMode.set(RasterMode::SATELLITE);
    std::vector<int> alphas;
    for (int wait = 0; wait < FRAMES_OF_THE_FADE; ++wait) {
        frame(FRAME_MS);
        alphas.push_back(cache->get(satellite)->getAlpha());
    }
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end())) << testing::PrintToString(alphas);
    // If the empty square of the old layer were held like a picture, the new layer would not begin
    // its fade faintly here.
    EXPECT_LT(alphas.front(), Data::OPAQUE_ALPHA / 2) << "the old layer's empty square is not kept";
    // Five frames of 100 ms are exactly one fade.
    EXPECT_EQ(alphas.back(), Data::OPAQUE_ALPHA);
}

TEST_F(TileLayers, NewGroundStaysEmptyUntilItsTileIsIn)
{
    store(underCentre(14));
    frame();
    // Three tiles to the east, where nothing was drawn before, so there is no old picture that
    // could be kept.
    camera.setPosition(CENTRE + Vertex2i(3 << 16, 0));
    frame();
    EXPECT_THAT(objects.rasterLayer1.rects, IsEmpty());
}

TEST_F(TileLayers, OnlyTheLayersThatShowAreLoaded)
{
    frame();
    EXPECT_THAT(layersRequested(), ElementsAre(TL_MAP, TL_METADATA));
    settings.rasterMode.set(RasterMode::SATELLITE);
    frame(250);
    // Halfway through the fade of 500 ms both layers are visible and both are needed.
    EXPECT_THAT(layersRequested(), ElementsAre(TL_MAP, TL_SATELLITE, TL_METADATA));
    frame(250);
    // With the fade over, requests for the layer that no longer shows are gone from the queue.
    EXPECT_THAT(layersRequested(), ElementsAre(TL_SATELLITE, TL_METADATA));

    // A mode of no layer, from the file or from Java, shows none, whether it was there first or came later.
    for (const RasterMode outside : {RasterMode{-7}, RasterMode{5}}) {
        settings.rasterMode.set(outside);
        // 500 ms finish the fade, so the layer shown before cannot add requests of its own.
        frame(500);
        EXPECT_THAT(layersRequested(), ElementsAre(TL_METADATA)) << "changed to " << static_cast<int>(outside);
        // A new controller meets the unusable mode as its first one, not as a change.
        startAt(14);
        frame();
        EXPECT_THAT(layersRequested(), ElementsAre(TL_METADATA)) << "started with " << static_cast<int>(outside);
        // Going back to a mode that has a layer must work from here, and it gives the next round
        // something to change from.
        settings.rasterMode.set(RasterMode::HYBRID);
        frame(500);
        EXPECT_THAT(layersRequested(), ElementsAre(TL_PUBLIC_MAP, TL_METADATA));
    }
}

TEST_F(TileLayers, PicturesGiveWayOnlyWhereAVectorMapIsWantedAndOffered)
{
    // Pictures go only if they are not wanted, the zoom is 14 and the metadata has the feature.
    // Each of the last three rows breaks one of these conditions, and the pictures stay.
    const struct {
        bool rasterWanted;
        int zoom;
        const char* features;
        bool picturesStay;
    } cases[] = {
        {false, 14, "<vmap>1</vmap>", false},
        {true, 14, "<vmap>1</vmap>", true},
        {false, 13, "<vmap>1</vmap>", true},
        {false, 14, "", true},
    };
    for (const auto& place : cases) {
        settings.raster.set(place.rasterWanted);
        camera.setZoom(static_cast<float>(place.zoom));
        // Puts new metadata over that of an earlier case, which is how the last row takes the
        // offer back at zoom 14.
        storeMetadata(underCentre(place.zoom, TL_METADATA), metadataXml(place.features));
        frame(500);
        // The pointer difference is the index of the row, which names it in a failure.
        EXPECT_EQ(layersRequested().contains(TL_MAP), place.picturesStay) << "case " << &place - cases;
    }
}

TEST_F(TileLayers, OnlyLoadedMetadataInViewAnswers)
{
    camera.setSize(120, 120);
    TileID inMargin = underCentre(14, TL_METADATA);
    // The tile just east of the centre is loaded with the margin but does not show in the view of
    // 120 pixels.
    ++inMargin.x;
    const Vertex2i pointInMargin = CENTRE + Vertex2i(1 << 16, 0);
    const std::string voice = "<feature_settings><voice><asr>ours</asr></voice></feature_settings>";
    storeMetadata(inMargin, metadataXml("", voice, stopXml("outside")));
    frame();
    // The last argument is the answer when no metadata in view can tell. Both points get it: the
    // centre has no metadata yet, and that of the margin does not count although it is in memory.
    EXPECT_TRUE(controller->isFeatureAvailable(MetaData::FEATURE_STREET_VIEW, CENTRE, true));
    EXPECT_TRUE(controller->isFeatureAvailable(MetaData::FEATURE_STREET_VIEW, pointInMargin, true));
    EXPECT_EQ(controller->getVoiceASR(), "disabled");

    storeMetadata(underCentre(14, TL_METADATA), metadataXml("<routing>1</routing>", voice, stopXml("inside")));
    frame();
    frame();
    EXPECT_TRUE(controller->isFeatureAvailable(MetaData::FEATURE_ROUTING, CENTRE, false));
    // Now the centre has metadata without this feature, so the answer is no despite the true
    // passed in.
    EXPECT_FALSE(controller->isFeatureAvailable(MetaData::FEATURE_STREET_VIEW, CENTRE, true));
    EXPECT_EQ(controller->getVoiceASR(), "ours");
    // The station of the margin tile is left out, as its metadata lies outside the view.
    ASSERT_EQ(controller->getStations().size(), 1U);
    EXPECT_EQ(controller->getStations()[0]->id, "inside");
}

TEST_F(TileLayers, RequestsAreServedByTheDistanceOfTheirCornersFromTheMiddleOfTheView)
{
    // This is the corner of tile (10, 10) at zoom 5, and also of tile (20, 20) at zoom 6.
    camera.setPosition({10 << 25, 10 << 25});
    camera.constructTransform();
    const std::vector<TileID> asked = {{63, 63, 5}, {11, 10, 5}, {0, 0, 5}, {10, 9, 5}, {9, 10, 5}, {20, 20, 6}};
    CameraDistanceComparer comparer;
    const auto served = [&] {
        Manager::InternalTileRequests requests;
        // Makes new requests for every call, since sort rearranges the list it is given.
        for (const TileID& id : asked)
            requests.push_back(vboost::make_shared<Manager::InternalTileRequest>(id));
        comparer.sort(requests);
        std::vector<TileID> ids;
        for (const auto& request : requests)
            ids.push_back(request->id);
        return ids;
    };
    // Without a camera there is no distance to sort by, and the order stays as asked.
    EXPECT_EQ(served(), asked);
    comparer.setCamera(&camera);
    // Tile (20, 20) has distance 0. Tiles (11, 10), (10, 9) and (9, 10) are one tile away and keep
    // the order in which they were asked. Then come (0, 0) at about 14 tiles and (63, 63) at about
    // 75.
    EXPECT_THAT(served(), ElementsAre(asked[5], asked[1], asked[3], asked[4], asked[2], asked[0]));
}

TEST_F(TileLayers, OnlyAFullRebuildMakesANewPipeline)
{
    GlobalDataStorage storage(settings);
    // A partial rebuild before any full one creates no pipeline, and the calls of a frame have to
    // cope with that.
    storage.recreate(false);
    storage.update(16);
    storage.notifyFrameEnd();
    EXPECT_EQ(storage.getTileManager(), nullptr);

    storage.recreate(true);
    const vboost::weak_ptr<TileManager> first = storage.getTileManager();
    storage.recreate(false);
    // The partial rebuild keeps the same manager, while the full one below has to release it; the
    // weak pointer shows whether anything still holds on to it.
    EXPECT_EQ(storage.getTileManager(), first.lock());
    storage.recreate(true);
    EXPECT_TRUE(first.expired());
}

} // namespace
