/*
 * Drives the in-memory tile caches from the inside out: one cache with limits, a layered cache
 * that holds several kinds of entry, a manager that answers from such a cache, and the cache
 * behind the map view. Nothing is really loaded: the scripted manager keeps requests queued until
 * a test finishes them, oldest first. Time is counted in frames, which end with update or swap,
 * and what was used in the current frame stays even when a limit is exceeded. The retry tests also
 * stop the clock and move it by hand.
 */
#include "common/src/tiles/CachedTileManager.h"
#include "common/src/tiles/LayeredCache.h"
#include "common/src/tiles/TileVisCacheImpl.h"
#include "common/src/view/Redraw.h"
#include "tests/support/HostTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/tiles/TileFixtures.h"

#include <gmock/gmock.h>

namespace {

using namespace Orvik;
using namespace Testing;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

TileID id(int x, int layer = TL_MAP)
{
    return {x, 0, 10, layer};
}

// The size goes into the header alone while the payload stays a few bytes, so a tile can claim
// gigabytes without taking them. The id used for decoding does not matter, because the caches file
// a tile under the id given to put.
vboost::shared_ptr<Tile> tileOf(uint32_t size = 1)
{
    return decodeTile(id(0, TL_METADATA), tileBlob(IO::asBytes(metadataXml("")), {.size = size}));
}

std::vector<TileID> contentOf(const TileCache& cache)
{
    std::vector<TileID> ids;
    cache.getContent(ids);
    return ids;
}

/// Tiles 0 to count - 1, a frame apart.
void fill(TileCache& cache, int count, uint32_t size = 1)
{
    for (int x = 0; x < count; ++x) {
        cache.put(id(x), tileOf(size));
        cache.update(16);
    }
}

TEST(TileCache, EvictsTheLeastLockedAndThenTheLongestUnused)
{
    // The first argument limits the bytes and the second the number of tiles; zero leaves that
    // limit off.
    Cache::TileCacheImpl cache(0, 5);
    fill(cache, 5);
    cache.lock(id(0), true);
    cache.get(id(1));
    // Only get counts as a use. If contains did too, tile 2 would look fresh here and tile 3 would
    // be the one to go below.
    EXPECT_TRUE(cache.contains(id(2)));
    // An unlock without an earlier lock ranks tile 4 below the entries that were never locked, so
    // it goes first although it is the newest. Next is tile 2, the oldest that is neither locked
    // nor fetched.
    cache.lock(id(4), false);

    cache.put(id(5), tileOf());
    EXPECT_FALSE(cache.contains(id(4)));
    cache.put(id(6), tileOf());
    EXPECT_THAT(contentOf(cache), UnorderedElementsAre(id(0), id(1), id(3), id(5), id(6)));
}

TEST(TileCache, StaysOverItsLimitWhileEverythingIsInUseAndShrinksLater)
{
    Cache::TileCacheImpl cache(2048, 0);
    const LogCapture log;
    // No update runs between these puts, so all four tiles belong to the current frame and none
    // may go: 4096 bytes stay in a cache limited to 2048.
    for (int x = 0; x < 4; ++x)
        cache.put(id(x), tileOf(1024));
    EXPECT_TRUE(log.contains("Cache overflow: 4 in 4kb"));

    // The new frame frees the old tiles for eviction. Tile 2 is fetched again, and with the new
    // tile it makes exactly 2048 bytes, which still fits.
    cache.update(16);
    cache.get(id(2));
    cache.put(id(4), tileOf(1024));
    EXPECT_THAT(contentOf(cache), UnorderedElementsAre(id(2), id(4)));
}

TEST(TileCache, ChargesWhatHeadersSayHoweverLarge)
{
    Cache::TileCacheImpl cache(1000, 0);
    // Each tile claims 2 GiB. Summed in 32 bits, two of them would come to 0 and seem to fit; here
    // each put evicts the tile of the frame before, so only the last remains.
    fill(cache, 3, 0x80000000);
    EXPECT_THAT(contentOf(cache), ElementsAre(id(2)));

    cache.get(id(2));
    // Replacing must take back the old charge as well as add the new one. Then 400 + 600 meets the
    // limit of 1000 exactly and both tiles stay.
    cache.replace(id(2), tileOf(400));
    cache.update(16);
    cache.put(id(3), tileOf(600));
    EXPECT_THAT(contentOf(cache), UnorderedElementsAre(id(2), id(3)));
}

TEST(TileCache, PurgeKeepsLockedEntriesAndOptionallyThoseInUse)
{
    Cache::TileCacheImpl cache(0, 0);
    fill(cache, 3);
    cache.lock(id(0), true);
    // A replacement inherits the lock, otherwise tile 0 would be lost in the purge.
    cache.replace(id(0), tileOf());
    cache.get(id(1));
    // With false the tile fetched in this frame survives too; with true only the lock protects.
    cache.purge(false);
    EXPECT_THAT(contentOf(cache), UnorderedElementsAre(id(0), id(1)));
    cache.purge(true);
    EXPECT_THAT(contentOf(cache), ElementsAre(id(0)));
}

TEST(LayeredCache, DataTilesAndEmptyEntriesDoNotPushPicturesOutAndEmptyOnesOutliveAPurge)
{
    Cache::LayeredCache cache(0, 2);
    fill(cache, 2);
    for (int x = 0; x < 300; ++x) {
        cache.put(id(x, TL_METADATA), tileOf());
        // An empty entry records that a tile does not exist, which is why contains is true for it
        // although there is no tile to return.
        cache.put(id(x, TL_SATELLITE), {});
        cache.update(16);
    }
    // The limit of 2 covers the pictures alone. Data tiles are held to 20 and empty entries to
    // 200, each dropping its own oldest, so 600 later puts leave both pictures in place.
    EXPECT_EQ(contentOf(cache).size(), 2U + 20 + 200);
    EXPECT_NE(cache.get(id(0)), nullptr);

    cache.purge(true);
    EXPECT_EQ(contentOf(cache).size(), 200U);
    EXPECT_TRUE(cache.contains(id(299, TL_SATELLITE)));
}

class CachedManager : public HostTest {
protected:
    CachedManager()
    {
        cached->addListener([this](const TileManager::Requests& requests) {
            reported.insert(reported.end(), requests.begin(), requests.end());
        });
    }

    vboost::shared_ptr<ScriptedTileManager> manager = vboost::make_shared<ScriptedTileManager>();
    vboost::shared_ptr<Cache::LayeredCache> cache = vboost::make_shared<Cache::LayeredCache>(0, 10);
    // Declared after the manager and the cache because it is built from both.
    vboost::shared_ptr<Cache::CachedTileManager> cached = vboost::make_shared<Cache::CachedTileManager>(manager, cache);
    TileManager::Requests reported;
};

TEST_F(CachedManager, ARequestAnsweredTwiceFromMemoryLosesOneAnswerToEachCancel)
{
    cache->put(id(1), tileOf());
    const auto request = vboost::make_shared<TileRequest>(id(1));
    for (int cancels = 0; cancels <= 2; ++cancels) {
        // The same request object is queued twice and counts as two answers due. A cancel takes
        // back one of them, so the three rounds report 2, 1 and 0 answers.
        cached->addToLoadingQueue(request);
        cached->addToLoadingQueue(request);
        for (int i = 0; i < cancels; ++i)
            cached->cancelLoadingRequests({request});
        cached->flushLoadingQueue();
        EXPECT_EQ(std::exchange(reported, {}).size(), 2U - cancels) << cancels << " cancels";
    }
    // A hit in memory is not passed on to the wrapped manager.
    EXPECT_THAT(manager->queued, IsEmpty());
}

class VisCache : public HostTest {
protected:
    // Plays one frame of the map: the lookups register what is in view, and swap closes the frame,
    // after which requests for tiles that were not looked up are withdrawn.
    void frame(std::initializer_list<int> columns)
    {
        for (const int x : columns)
            cache.get(id(x));
        cache.swap();
    }

    vboost::shared_ptr<ScriptedTileManager> manager = vboost::make_shared<ScriptedTileManager>();
    Cache::TileVisCacheImpl cache{manager};
};

TEST_F(VisCache, AMissIsOneRequestThatLastsWhileTheTileIsLookedUp)
{
    frame({1, 1, 2});
    frame({1, 2});
    EXPECT_THAT(manager->queuedIds(), ElementsAre(id(1), id(2)));
    frame({2});
    EXPECT_THAT(manager->queuedIds(), ElementsAre(id(2)));
    // Tile 1 was withdrawn in the frame before, so it queues again behind tile 2. The first finish
    // below therefore answers tile 2 and the second tile 1.
    frame({1, 2});

    const auto tile = tileOf();
    manager->finish(TileLoadingResult::LOADED, tile);
    // LOADED without a tile means that the tile does not exist. That is remembered, so the lookup
    // below returns null and queues nothing.
    manager->finish(TileLoadingResult::LOADED);
    EXPECT_EQ(cache.get(id(2)), tile);
    EXPECT_EQ(cache.get(id(1)), nullptr);
    EXPECT_THAT(manager->queued, IsEmpty()) << "a tile that does not exist is asked for once";
}

TEST_F(VisCache, AnOutdatedCopyShowsUntilItsRefreshArrives)
{
    const auto outdated = tileOf();
    const auto fresh = tileOf();
    int x = 0;
    for (const auto ending : {TileLoadingResult::LOADED, TileLoadingResult::NOT_MODIFIED,
                              TileLoadingResult::REFRESH_FAILED, TileLoadingResult::FAILED}) {
        // A new column each round keeps the copy left by one ending out of the next.
        frame({++x});
        manager->finish(TileLoadingResult::OUTDATED, outdated);
        frame({x});
        frame({x});
        EXPECT_EQ(cache.get(id(x)), outdated);
        // The request stays open after the outdated copy came in, and further lookups do not add a
        // second one.
        ASSERT_THAT(manager->queuedIds(), ElementsAre(id(x)));

        const bool isNew = ending == TileLoadingResult::LOADED;
        manager->finish(ending, isNew ? fresh : nullptr);
        EXPECT_EQ(cache.get(id(x)), isNew ? fresh : outdated);
    }
}

TEST_F(VisCache, AVerdictOnAnEvictedCopyIsNotTakenForAMissingTile)
{
    frame({1});
    manager->finish(TileLoadingResult::OUTDATED, tileOf());
    // The copy goes while its refresh is still under way. The verdict then arrives without a tile,
    // just as for a tile that does not exist, and must not be noted as such, or the tile would not
    // be asked for again.
    cache.invalidate(id(1));
    manager->finish(TileLoadingResult::NOT_MODIFIED);
    frame({1});
    EXPECT_THAT(manager->queuedIds(), ElementsAre(id(1)));
}

TEST_F(VisCache, AFailedTileIsLeftAloneForThirtySeconds)
{
    stopClock();
    frame({1});
    manager->finish(TileLoadingResult::FAILED);
    advance(30s - 1ms);
    frame({1});
    frame({1});
    EXPECT_THAT(manager->queued, IsEmpty());
    advance(1ms);
    frame({1});
    EXPECT_THAT(manager->queuedIds(), ElementsAre(id(1)));
}

TEST_F(VisCache, AFailedTileInViewIsAskedAgainWhenItsQuietPeriodEndsThoughTheMapRests)
{
    stopClock();
    std::vector<int> view = {1};
    int frames = 0;
    Redraw::RedrawManager redraws([&] {
        ++frames;
        for (const int x : view)
            cache.get(id(x));
        cache.swap();
    });
    Redraw::RedrawManager::resume();
    // Counts only the frames that the redraw manager draws while the clock moves; frame() below
    // bypasses this counter.
    const auto framesAfter = [&](Pal::Nanoseconds time) {
        frames = 0;
        advance(time);
        return frames;
    };

    frame({1});
    manager->finish(TileLoadingResult::FAILED);
    EXPECT_EQ(framesAfter(30s - 1ms), 0);
    // The tick is added because a redraw that falls due is drawn at the next tick, not at the very
    // millisecond.
    EXPECT_EQ(framesAfter(1ms + Redraw::RedrawManager::TICK_PERIOD), 1);
    EXPECT_THAT(manager->queuedIds(), ElementsAre(id(1)));

    manager->finish(TileLoadingResult::FAILED);
    EXPECT_EQ(framesAfter(30s + Redraw::RedrawManager::TICK_PERIOD), 1) << "a second failure waits its turn too";
    EXPECT_THAT(manager->queuedIds(), ElementsAre(id(1)));

    manager->finish(TileLoadingResult::FAILED);
    stepWallClock(-1h);
    EXPECT_EQ(framesAfter(30s + Redraw::RedrawManager::TICK_PERIOD), 1) << "nor does a wall clock set back hold it off";
    EXPECT_THAT(manager->queuedIds(), ElementsAre(id(1)));

    manager->finish(TileLoadingResult::FAILED);
    view = {2};
    frame({2});
    EXPECT_EQ(framesAfter(5min), 0) << "no timer runs for a tile out of view";
}

TEST_F(VisCache, MoreThanThreeHundredFailuresAreAllForgotten)
{
    stopClock();
    // Columns 0 to 300 make 301 failures. The clock stands still, so tile 0 can be asked for again
    // at the end only because its failure was forgotten, not because its quiet period ran out.
    for (int x = 0; x <= 300; ++x) {
        frame({0});
        frame({x});
        ASSERT_THAT(manager->queuedIds(), ElementsAre(id(x)));
        manager->finish(TileLoadingResult::FAILED);
    }
    frame({});
    frame({0});
    EXPECT_THAT(manager->queuedIds(), ElementsAre(id(0)));
}

TEST_F(VisCache, PreloadsRunTenAtATimeAndYieldToTheView)
{
    // 26 entries: column 1 comes first and again within 0 to 24, and column 0 is cached, which
    // leaves 24 to load.
    std::vector<TileID> wanted = {id(1)};
    for (int x = 0; x < 25; ++x)
        wanted.push_back(id(x));
    cache.put(id(0), tileOf());
    cache.addToDownloadQueue(wanted);
    EXPECT_THAT(manager->queued, IsEmpty());
    // Preloads start at the end of a frame. The number left includes the ten under way.
    frame({});
    EXPECT_EQ(manager->queued.size(), 10U);
    EXPECT_EQ(cache.getDownloadQueueLeft(), 24) << "the cached tile and the duplicate are dropped";

    EXPECT_TRUE(manager->queued.front()->onlyCheck);
    manager->finish(TileLoadingResult::LOADED);
    // A preload only makes sure that the tile is on disk, so nothing enters the memory cache.
    EXPECT_FALSE(cache.contains(id(1)));
    EXPECT_EQ(cache.getDownloadQueueLeft(), 23);

    // A lookup turns the waiting preload of tile 2 into a full request: eight preloads and this
    // one make 9. The freed place is not refilled before the next frame.
    cache.get(id(2));
    EXPECT_FALSE(manager->queued.back()->onlyCheck);
    EXPECT_EQ(manager->queued.size(), 9U);

    cache.purge(false);
    EXPECT_THAT(manager->queued, IsEmpty());
    EXPECT_THAT(contentOf(cache), IsEmpty());
    // Tile 2 left the preload list when it came into view, hence 22. The eight interrupted
    // preloads are still counted and start again with the next frame.
    EXPECT_EQ(cache.getDownloadQueueLeft(), 22);

    frame({});
    cache.clearDownloadQueue();
    EXPECT_THAT(manager->queued, IsEmpty());
    EXPECT_EQ(cache.getDownloadQueueLeft(), 0);
}

} // namespace
