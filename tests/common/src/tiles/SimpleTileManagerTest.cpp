/*
 * Takes tile requests through the stages of SimpleTileManager: disk, then network where needed,
 * then decoding, then the report to listeners. Disk and network are scripted, so each internal
 * request waits in a queue until a test takes it, sets its status and blob, and reports it back.
 * Decoding runs on the real task manager, and so a test has to wait for it before it looks at the
 * reports. The fixture also notes what was written to disk, since many outcomes differ only in
 * whether a blob is stored.
 */
#include "common/src/tiles/SimpleTileManager.h"

#include "common/src/network/StartupData.h"
#include "common/src/render/ResourceManager.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/tasking/FunctionTask.h"
#include "common/src/tasking/TaskManager.h"
#include "common/src/tiles/DiskTileSource.h"
#include "common/src/tiles/LoadingTileSource.h"
#include "common/src/tiles/MetaData.h"
#include "common/src/tiles/NetworkTileSource.h"
#include "common/src/view/Redraw.h"
#include "tests/support/HostTest.h"
#include "tests/support/graphics/Picture.h"
#include "tests/support/tiles/TileFixtures.h"

#include <gmock/gmock.h>

namespace {

using namespace Orvik;
using namespace Orvik::Manager;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using Result = TileLoadingResult;

// The current version of the listed layer. A disk copy with a lower one is outdated, one with a
// higher one is not.
constexpr int VERSION = 7;
// A metadata tile is complete once decoded. A picture would also wait for its upload and need a
// resource manager.
constexpr TileID TILE{1, 2, 3, TL_METADATA};

class ScriptedDisk final : public ScriptedSource<DiskTileSource> {
public:
    void addToWritingQueue(const vboost::shared_ptr<CombinedDiskTileWriteRequest>& write) override
    {
        // The bytes are copied, so they can be compared after the request and its result are gone.
        written.emplace_back(write->result->bytes().begin(), write->result->bytes().end());
    }

    void flushWritingQueue() override {}
    void erase(int, TileManager::ClearCallback) override {}
    void calcCacheSize(TileManager::SizeCallback) override {}
    void recreate() override {}

    std::vector<IO::Bytes> written;
};

// An empty blob stands for an answer without a result, which a status of FOUND does not rule out.
struct Answer {
    TileStatus status;
    IO::Bytes blob = {};
};

// By default a copy that is current for the fixture's layer and decodes well. A payload of "<"
// gives a good header over XML that cannot be read.
Answer found(const HeaderFields& fields = {.version = VERSION}, const std::string& payload = metadataXml(""))
{
    return {TileStatus::FOUND, tileBlob(IO::asBytes(payload), fields)};
}

/// A result, and whether a tile came with it.
using Report = std::pair<Result, bool>;

class TileManagerTest : public HostTest {
protected:
    TileManagerTest()
    {
        Startup::OrvikStartupData::getInstance()->setLayer({TL_METADATA, "meta", "", VERSION, true, 128, false, false});
        // Result and tile are noted at the moment of the report. One request can be reported
        // twice, first OUTDATED and then LOADED, and it no longer holds the tile afterwards.
        manager->addListener([this](const TileManager::Requests& requests) {
            for (const auto& request : requests)
                reports.emplace_back(request->result, request->tile != nullptr);
        });
    }

    // Until this is called, every copy on disk counts as outdated, whatever its version and scale.
    static void completeStartup() { Startup::StartupData::getInstance()->setLoaded(); }

    // Queues and flushes in one go, so the request has already reached its first stage on return.
    // The flag, when given, names the one member of the request to switch on.
    TileManager::RequestPtr request(const TileID& id = TILE, bool TileRequest::*flag = nullptr)
    {
        auto made = vboost::make_shared<TileRequest>(id);
        if (flag)
            (*made).*flag = true;
        manager->addToLoadingQueue(made);
        manager->flushLoadingQueue();
        return made;
    }

    // Plays the stage's part for a request already taken from its queue. It does not wait for
    // decoding, so a test can step in while the tile is being worked on.
    template <class Stage>
    void answer(Stage& stage, const vboost::shared_ptr<InternalTileRequest>& internal, const Answer& answer)
    {
        internal->status = answer.status;
        if (!answer.blob.empty())
            internal->result = vboost::make_shared<InternalResultImpl>(IO::Bytes(answer.blob));
        stage.report(internal);
    }

    template <class Stage>
    void answerAndDecode(Stage& stage, const Answer& with)
    {
        answer(stage, stage.take(), with);
        finishDecoding();
    }

    // Schedules an empty task behind the decoding work and pumps the main thread until its
    // completion has run; by then the earlier tasks have reported too. A failed ASSERT_TRUE leaves
    // only this helper, not the test that called it.
    void finishDecoding()
    {
        bool done = false;
        Tasking::TaskManager::getInstance()->schedule(Tasking::makeTask([] {}, [&done] { done = true; }), 0);
        ASSERT_TRUE(runUntil([&done] { return done; }));
    }

    vboost::shared_ptr<ScriptedDisk> disk = vboost::make_shared<ScriptedDisk>();
    vboost::shared_ptr<ScriptedSource<NetworkTileSource>> network =
        vboost::make_shared<ScriptedSource<NetworkTileSource>>();
    // Built from the two stages, so it is declared after them. 100 is the scale it wants: a disk
    // copy with another scale is shown but refreshed.
    vboost::shared_ptr<SimpleTileManager> manager = vboost::make_shared<SimpleTileManager>(100, disk, network);
    std::vector<Report> reports;
};

TEST_F(TileManagerTest, EachRoadEndsInItsResults)
{
    const Answer missing{TileStatus::NOT_FOUND};
    const Answer error{TileStatus::FAILED};
    const Answer old = found({.version = VERSION - 1});
    const Answer garbled = found({.version = VERSION}, "<");
    const Report loaded{Result::LOADED, true};
    const Report noSuchTile{Result::LOADED, false};
    const Report outdated{Result::OUTDATED, true};
    const Report failed{Result::FAILED, false};
    // One row is one road: the disk's answer, the network's answers in order, the expected reports
    // and the number of blobs stored. Three network errors are followed by another try and the
    // fourth ends the road. A blob is stored before it is decoded, so a garbled download fails and
    // still counts as one write. A failed refresh is REFRESH_FAILED only if an outdated copy was
    // shown before; when that copy could not be decoded, it is plain FAILED.
    const struct {
        const char* name;
        Answer disk;
        std::vector<Answer> network;
        std::vector<Report> reports;
        size_t writes;
    } roads[] = {
        {"current on disk", found(), {}, {loaded}, 0},
        {"newer on disk", found({.version = VERSION + 1}), {}, {loaded}, 0},
        {"downloaded", missing, {found()}, {loaded}, 1},
        {"disk error", error, {found()}, {loaded}, 1},
        {"unanswered by the disk", {TileStatus::PENDING}, {}, {}, 0},
        {"found without a blob", {TileStatus::FOUND}, {found()}, {loaded}, 1},
        {"found with half a header", {TileStatus::FOUND, {'V', 'T', 'L', 'D'}}, {found()}, {loaded}, 1},
        {"garbled on disk", garbled, {found()}, {loaded}, 1},
        {"garbled download", missing, {garbled}, {failed}, 1},
        {"no such tile", missing, {missing}, {noSuchTile}, 0},
        {"three errors", missing, {error, error, error, found()}, {loaded}, 1},
        {"four errors", missing, {error, error, error, error}, {failed}, 0},
        {"refreshed", old, {found()}, {outdated, loaded}, 1},
        {"other scale", found({.version = VERSION, .scale = 200}), {found()}, {outdated, loaded}, 1},
        {"withdrawn", old, {missing}, {outdated, noSuchTile}, 0},
        {"garbled refresh", old, {garbled}, {outdated, failed}, 1},
        {"failed refresh", old, {error, error, error, error}, {outdated, {Result::REFRESH_FAILED, false}}, 0},
        {"old, garbled and no network", found({}, "<"), {error, error, error, error}, {failed}, 0},
    };
    completeStartup();
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // All roads use the same tile, so a request left open by one, as with the unanswered disk,
        // is replaced by the next road's request.
        const auto asked = request();
        answerAndDecode(*disk, road.disk);
        for (const Answer& reply : road.network)
            answerAndDecode(*network, reply);
        // Nothing may be left waiting, such as one more try after the fourth error.
        EXPECT_THAT(network->queued, IsEmpty());
        // The exchange empties the list for the next road.
        EXPECT_EQ(std::exchange(reports, {}), road.reports);
        EXPECT_EQ(std::exchange(disk->written, {}).size(), road.writes);
        EXPECT_EQ(asked->tile, nullptr);
    }
}

TEST_F(TileManagerTest, BeforeStartUpEveryCopyIsOutdatedAndAConfirmedOneIsStoredAsCurrent)
{
    request();
    // Newer than the layer and of the right scale, so only the unfinished start-up makes it
    // outdated.
    answerAndDecode(*disk, found({.version = VERSION + 1, .scale = 100}));
    EXPECT_THAT(reports, ElementsAre(Report(Result::OUTDATED, true)));
    manager->cancelAllLoadingRequests();

    request();
    answerAndDecode(*disk, found({.version = 1, .scale = 200}));
    // The checksum from the copy's header travels with the request, which lets the network confirm
    // the copy instead of sending it again.
    const std::vector<uint8_t>& checksum = network->queued.at(0)->checksum;
    ASSERT_EQ(checksum.size(), 16U);
    EXPECT_EQ(checksum.front(), 0xF0);
    answerAndDecode(*network, {TileStatus::NOT_MODIFIED});
    EXPECT_EQ(reports.back(), Report(Result::NOT_MODIFIED, false));
    // The confirmed payload is stored under a new header: version 1 and scale 200 become the
    // current version and scale, byte for byte the same as a current blob. Otherwise the copy
    // would be outdated again at the next request.
    EXPECT_THAT(disk->written, ElementsAre(found().blob));
}

TEST_F(TileManagerTest, ACheckOnlyRequestFillsTheDiskAndDecodesNothing)
{
    request(TILE, &TileRequest::onlyCheck);
    EXPECT_TRUE(disk->queued.at(0)->onlyCheck);
    // The disk need not deliver any bytes here; its word that the tile exists is enough for LOADED
    // without a tile.
    answerAndDecode(*disk, {TileStatus::FOUND});
    request(TILE, &TileRequest::onlyCheck);
    answerAndDecode(*disk, {TileStatus::NOT_FOUND});
    // The download is stored, but the report still carries no tile.
    answerAndDecode(*network, found());
    EXPECT_THAT(reports, ElementsAre(Report(Result::LOADED, false), Report(Result::LOADED, false)));
    EXPECT_EQ(disk->written.size(), 1U);
}

TEST_F(TileManagerTest, ADiskOnlyRequestTakesTheDisksCopyAsItIsAndNeverReachesTheNetwork)
{
    const struct {
        const char* name;
        Answer disk;
        Report report;
    } roads[] = {
        {"current on disk", found(), {Result::LOADED, true}},
        {"outdated on disk", found({.version = VERSION - 1}), {Result::LOADED, true}},
        {"not on disk", {TileStatus::NOT_FOUND}, {Result::FAILED, false}},
        {"disk error", {TileStatus::FAILED}, {Result::FAILED, false}},
        {"garbled on disk", found({.version = VERSION}, "<"), {Result::FAILED, false}},
    };
    completeStartup();
    for (const auto& road : roads) {
        request(TILE, &TileRequest::onlyDisk);
        answerAndDecode(*disk, road.disk);
        EXPECT_THAT(network->queued, IsEmpty()) << road.name;
        EXPECT_THAT(std::exchange(reports, {}), ElementsAre(road.report)) << road.name;
    }
}

TEST_F(TileManagerTest, OnlyListedLayersBypassTheDisk)
{
    // Layer 5 is not in the start-up data, so its flag is ignored and the disk is asked first.
    const TileID unlisted{1, 2, 3, 5};
    request(TILE, &TileRequest::bypassDisk);
    request(unlisted, &TileRequest::bypassDisk);
    EXPECT_THAT(network->queuedIds(), ElementsAre(TILE));
    EXPECT_THAT(disk->queuedIds(), ElementsAre(unlisted));
}

TEST_F(TileManagerTest, ASupersededRequestLeavesEveryStageAndIsNeverReported)
{
    completeStartup();
    const auto first = request();
    answerAndDecode(*disk, {TileStatus::NOT_FOUND});
    // The first request was waiting for the network by now; a newer one for the same tile takes it
    // out of that queue.
    const auto second = request();
    EXPECT_THAT(network->queued, IsEmpty());
    // Only answered, not awaited, so the second request is in decoding when the third replaces it.
    answer(*disk, disk->take(), found());

    const auto third = request();
    // Two requests for one id before a flush: the later replaces the earlier in the loading queue,
    // so the disk sees this id once.
    manager->addToLoadingQueue(vboost::make_shared<TileRequest>(TileID{}));
    manager->addToLoadingQueue(vboost::make_shared<TileRequest>(TileID{}));
    manager->flushLoadingQueue();
    EXPECT_THAT(disk->queuedIds(), ElementsAre(TILE, TileID{}));
    answerAndDecode(*disk, found());
    EXPECT_EQ(reports.size(), 1U);
    // A replaced request ends without a result, and whoever waits for it hears nothing.
    EXPECT_EQ(first->result, Result::NONE);
    EXPECT_EQ(second->result, Result::NONE);
    EXPECT_EQ(third->result, Result::LOADED);
}

TEST_F(TileManagerTest, ARequestQueuedAgainWhileItsTileIsWorkedOnIsAnsweredOnce)
{
    completeStartup();
    const auto asked = request();
    // The same object again, not a new request. It is answered before the flush, which must then
    // not send it round a second time.
    manager->addToLoadingQueue(asked);
    answerAndDecode(*disk, found());
    manager->flushLoadingQueue();
    EXPECT_THAT(disk->queued, IsEmpty());
    EXPECT_THAT(reports, ElementsAre(Report(Result::LOADED, true)));
}

TEST_F(TileManagerTest, ADownloadThatWasCancelledOnItsWayIsStoredButNotReported)
{
    const auto asked = request(TILE, &TileRequest::bypassDisk);
    // Taken from the queue, so the cancel that follows can no longer stop the download.
    const auto onItsWay = network->take();
    manager->cancelLoadingRequests({asked});
    answer(*network, onItsWay, found());
    finishDecoding();
    EXPECT_THAT(reports, IsEmpty());
    // The bytes have been paid for already, so they are kept on disk for the next request.
    EXPECT_EQ(disk->written.size(), 1U);
}

TEST_F(TileManagerTest, APictureKeepsFramesComingWhileItWaitsForItsUpload)
{
    const Redraw::RedrawManager redraws([] {});
    // A picture has to be uploaded after decoding, which takes place during frames. Without a
    // pending redraw a resting map would not get to it, and the tile would not be reported.
    Render::ResourceManager resources;
    manager->setResourceManager(&resources);
    const auto asked = request({1, 2, 3, TL_MAP});
    answerAndDecode(*disk, {TileStatus::FOUND, tileBlob(Picture::quartered(8, 8).png())});
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_TRUE(Redraw::RedrawManager::hasRedrawRequests());

    manager->cancelLoadingRequests({asked});
    // The cancel also has to end the redraw requests, or the map would go on drawing for a tile
    // that nobody wants.
    EXPECT_TRUE(runUntil([] { return !Redraw::RedrawManager::hasRedrawRequests(); }));
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(TileManagerTest, TheDecodingStageGivenATileAgainDropsItsEarlierWork)
{
    const auto decoding = vboost::make_shared<LoadingTileSource>();
    std::vector<vboost::shared_ptr<RequestState>> reported;
    decoding->addListener([&reported](const std::vector<vboost::shared_ptr<RequestState>>& states) {
        reported.insert(reported.end(), states.begin(), states.end());
    });
    const auto stateFor = [](const std::string& features) {
        auto state = vboost::make_shared<RequestState>(vboost::make_shared<TileRequest>(TILE));
        // Set by hand, because no manager moves the states through their phases here.
        state->phase = RequestState::Phase::DECODING;
        state->internal->result = vboost::make_shared<InternalResultImpl>(found({}, metadataXml(features)).blob);
        return state;
    };
    const auto older = stateFor("");
    // The routing feature marks this blob, so the tile shows which of the two was decoded.
    const auto newer = stateFor("<routing>1</routing>");

    decoding->addToLoadingQueue(older);
    decoding->addToLoadingQueue(newer);
    // One wait covers both states. If the older work were still alive, it would have been reported
    // by now.
    finishDecoding();
    ASSERT_THAT(reported, ElementsAre(newer));
    const auto* tile = dynamic_cast<const MetaData*>(newer->request->tile.get());
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isFeatureAvailable(MetaData::FEATURE_ROUTING)) << "the newer blob's tile";
    // The dropped state must not receive a tile either, neither its own nor the newer one.
    EXPECT_EQ(older->request->tile, nullptr);
}

} // namespace
