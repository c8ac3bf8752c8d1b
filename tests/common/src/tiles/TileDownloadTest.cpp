/*
 * Checks the download of tiles in batches, first the reading of a reply and then the sending. A
 * reply is a count, a directory with one entry for each tile, and the blobs the entries point to.
 * TilesRequest is fed such replies by hand, whole or byte by byte, and hands tiles out through its
 * callback. The later tests run the network source against a local service that can stall, fail or
 * trickle, and look at the statuses passed to its listener.
 */
#include "common/src/io/MemoryStreams.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/tiles/NetworkTileSource.h"
#include "common/src/tiles/TilesRequest.h"
#include "tests/support/TransferWatch.h"
#include "tests/support/online/OnlineTest.h"
#include "tests/support/tiles/TileFixtures.h"

#include <gmock/gmock.h>

namespace {

using namespace Testing;
using Network::Requests::TilesRequest;
using Orvik::Manager::InternalTileRequest;
using Orvik::Manager::InternalTileRequests;
using Orvik::Manager::TileStatus;
using testing::Each;
using testing::ElementsAre;
using enum TileStatus;

constexpr const char* TILES = "tiles/printer";

// One directory entry takes 10 bytes: two for the status, four for the size and four for the
// offset, which counts from the start of the reply and not of the blobs.
struct Entry {
    int status;
    uint32_t size = 0;
    uint32_t offset = 0;
};

// The count takes 4 bytes, so the blobs begin at 4 + 10 for each entry: at 24 for two entries and
// at 34 for three.
IO::Bytes replyOf(const std::vector<Entry>& directory, const IO::Bytes& blobs = {})
{
    IO::ByteArrayOutputStream out;
    out.writeInt(static_cast<int>(directory.size()));
    for (const Entry& entry : directory) {
        out.writeShort(static_cast<int16_t>(entry.status));
        out.writeInt(static_cast<int>(entry.size));
        out.writeInt(static_cast<int>(entry.offset));
    }
    out.write(blobs.data(), static_cast<int>(blobs.size()));
    return out.takeBytes();
}

/// A request for one tile a letter: 'c' is conditional, any other is not.
struct Download {
    explicit Download(std::string_view kinds) : tiles(tilesOf(kinds)) {}

    static InternalTileRequests tilesOf(std::string_view kinds)
    {
        InternalTileRequests tiles;
        for (const char kind : kinds) {
            // The column is the tile's place in the list, so the columns noted on handing out tell
            // which tile it was.
            const Orvik::TileID id{static_cast<int>(tiles.size()), 2, 3, Orvik::TL_MAP};
            tiles.emplace_back(vboost::make_shared<InternalTileRequest>(id))
                ->checksum.assign(kind == 'c' ? 16 : 0, 0x9A);
        }
        return tiles;
    }

    // In the order of the request, not of the handing out.
    [[nodiscard]] std::vector<TileStatus> statuses() const
    {
        std::vector<TileStatus> all;
        for (const auto& tile : tiles)
            all.push_back(tile->status);
        return all;
    }

    InternalTileRequests tiles;
    std::vector<int> handedOut;
    // Declared last because it is built from tiles and its callback fills handedOut. The callback
    // holds this object's address, so a Download must not be copied or moved while in use.
    TilesRequest request{tiles, 100, "en-GB", [this](const InternalTileRequests& done) {
                             for (const auto& tile : done)
                                 handedOut.push_back(tile->id.x);
                         }};
};

TEST(TilesRequest, EachTileIsHandedOutWithTheByteThatCompletesIt)
{
    const IO::Bytes early = tileBlob(IO::asBytes("early"));
    const IO::Bytes late = tileBlob(IO::asBytes("late"));
    IO::Bytes blobs = early;
    blobs.insert(blobs.end(), late.begin(), late.end());
    // The blobs lie in the opposite order to their entries. The directory ends at byte 34, which
    // settles the missing tile 1; tile 2 ends at 34 + 43 = 77 and tile 0 at 77 + 42 = 119.
    const IO::Bytes reply = replyOf({{200, 42, 77}, {404}, {200, 43, 34}}, blobs);

    for (size_t cut = 0; cut <= reply.size(); ++cut) {
        Download download("...");
        // Bytes come singly, so every number and every blob is split at each possible place.
        for (size_t byte = 0; byte < cut; ++byte)
            download.request.onBytesReceived({reply[byte]});
        std::vector<int> expected = {1, 2, 0};
        // Each comparison adds one: a cut at 80 is past 34 and 77, so tiles 1 and 2 are expected
        // and tile 0 is not.
        expected.resize((cut >= 34) + (cut >= 77) + (cut >= 119));
        ASSERT_EQ(download.handedOut, expected) << "cut at " << cut;

        // The end of the transfer hands out the rest as FAILED, also after status 200, and does
        // not hand out a second time what was already complete.
        download.request.onFinished(200);
        ASSERT_THAT(download.handedOut, testing::UnorderedElementsAre(0, 1, 2));
        ASSERT_THAT(download.statuses(), ElementsAre(cut >= 119 ? FOUND : FAILED, cut >= 34 ? NOT_FOUND : FAILED,
                                                     cut >= 77 ? FOUND : FAILED));
        if (cut == reply.size()) {
            EXPECT_THAT(late, testing::ElementsAreArray(download.tiles[0]->result->bytes()));
            EXPECT_THAT(early, testing::ElementsAreArray(download.tiles[2]->result->bytes()));
        }
    }
}

TEST(TilesRequest, EveryEndingGivesEveryTileAStatus)
{
    const IO::Bytes blob = tileBlob({});
    // A 304 for the whole reply is good only if every tile sent a checksum, otherwise all fail; a
    // 304 in the directory is judged tile by tile. Two entries may share the same bytes. In the
    // wrapping case 0xFFFFFFF0 + 40 comes to 24 in 32 bits and would seem to lie inside the reply.
    const struct {
        const char* name;
        const char* kinds;
        IO::Bytes body;
        int code;
        std::vector<TileStatus> statuses;
    } endings[] = {
        {"all confirmed", "cc", {}, 304, {NOT_MODIFIED, NOT_MODIFIED}},
        {"confirmed though one has no copy", "c.", {}, 304, {FAILED, FAILED}},
        {"each confirmed", "c.", replyOf({{304}, {304}}), 200, {NOT_MODIFIED, FAILED}},
        {"all missing", "c.", {}, 404, {NOT_FOUND, NOT_FOUND}},
        {"server error", "..", {}, 500, {FAILED, FAILED}},
        {"no status", "..", {}, 0, {FAILED, FAILED}},
        {"shared bytes", "..", replyOf({{200, 38, 24}, {200, 38, 24}}, blob), 200, {FOUND, FOUND}},
        {"short and shifted blobs", "..", replyOf({{200, 37, 24}, {200, 38, 23}}, blob), 200, {FAILED, FAILED}},
        {"wrapping end", ".", replyOf({{200, 40, 0xFFFFFFF0}}, blob), 200, {FAILED}},
        {"short directory", "..", replyOf({{404}}), 200, {NOT_FOUND, FAILED}},
        {"long directory", ".", replyOf({{200, 38, 24}, {404}}, blob), 200, {FOUND}},
        {"negative count", ".", IO::Bytes(700'000, 0xFF), 200, {FAILED}},
    };
    for (const auto& ending : endings) {
        Download download(ending.kinds);
        download.request.onBytesReceived(ending.body);
        download.request.onFinished(ending.code);
        EXPECT_EQ(download.statuses(), ending.statuses) << ending.name;
        // Counts the handing out as well: a tile reported twice would leave the statuses above
        // unchanged.
        EXPECT_EQ(download.handedOut.size(), ending.statuses.size()) << ending.name;
    }
}

class TileDownload : public OnlineTest {
protected:
    TileDownload()
    {
        source->addListener([this](const InternalTileRequests& done) {
            for (const auto& tile : done)
                statuses.push_back(tile->status);
        });
    }

    vboost::shared_ptr<Orvik::Manager::NetworkTileSource> source =
        vboost::make_shared<Orvik::Manager::Network::NetworkTileSourceImpl>(200, "de-DE");
    std::vector<TileStatus> statuses;
};

TEST_F(TileDownload, TheListNamesLayersSafelyAndCarriesChecksums)
{
    // The name is long and holds characters with a meaning in XML. It must arrive uncut and
    // escaped, or the attribute would end early.
    const std::string name = std::string(200, 'n') + "\"<";
    Startup::OrvikStartupData::getInstance()->setLayer({Orvik::TL_MAP, name, "", 12, false, 128, true, false});
    const std::string common =
        "\" y=\"2\" zoom=\"3\" layer=\"" + std::string(200, 'n') + "&quot;&lt;\" size=\"1\" ver=\"12\"";
    // Only the tile with a copy carries a checksum, 16 bytes as 32 hex digits.
    EXPECT_EQ(Download(".c").request.createTilesXmlRequest(),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<tiles>\n  <tile x=\"0" + common + "/>\n  <tile x=\"1" +
                  common + " checksum=\"9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a\"/>\n</tiles>\n");
}

TEST_F(TileDownload, ThreeRequestsOfFourTilesRunAtOnceAndEachEndStartsTheNext)
{
    const Fault stall = Fault::stall();
    service.script(TILES, stall);
    const InternalTileRequests tiles = Download::tilesOf("................");
    for (const auto& tile : tiles)
        source->addToLoadingQueue(tile);
    // Twelve tiles fill the three requests. The further flushes must not open a fourth while none
    // of these has ended.
    for (int flush = 0; flush < 5; ++flush)
        source->flushLoadingQueue();
    ASSERT_TRUE(runUntil([&] { return stall.waiting() == 3; }));

    // Only the last is still in the queue.
    source->cancelLoadingRequests({tiles[0], tiles[15]});
    stall.release();
    // Tile 0 was already on its way, so the cancel does not stop it and it is reported. Tile 15
    // never leaves, which gives 15 reports and a fourth request with three tiles.
    ASSERT_TRUE(runUntil([&] { return statuses.size() == 15; }));
    EXPECT_THAT(statuses, Each(FOUND));
    EXPECT_EQ(tiles[15]->status, PENDING);
    EXPECT_EQ(tiles[0]->result->getHeader().scale(), 200);
    EXPECT_EQ(service.requestCount(TILES), 4);
}

TEST_F(TileDownload, AFailureIsReportedAndNotRetried)
{
    service.script(TILES, Fault::status(500));
    source->addToLoadingQueue(Download::tilesOf(".")[0]);
    source->flushLoadingQueue();
    ASSERT_TRUE(runUntil([&] { return !statuses.empty(); }));
    EXPECT_THAT(statuses, ElementsAre(FAILED));
    // The source asks once; trying again is up to the manager above it.
    EXPECT_EQ(service.requestCount(TILES), 1);
}

TEST_F(TileDownload, ATrickleFailsItsTilesWithinTheRequestsTimeout)
{
    constexpr auto TIMEOUT = std::chrono::seconds(30);
    stopClock();
    const auto watch = TransferWatch::start();
    constexpr uint32_t BLOB_OFFSET = 4 + 10; // after the count and one entry
    const IO::Bytes blob = tileBlob(IO::asBytes("slow"));
    service.script(TILES,
                   Fault::trickle(IO::asText(replyOf({{200, static_cast<uint32_t>(blob.size()), BLOB_OFFSET}}, blob))));
    source->addToLoadingQueue(Download::tilesOf(".")[0]);
    source->flushLoadingQueue();
    // The clock is moved only once bytes have arrived, so the transfer is certain to be running
    // when its time passes.
    ASSERT_TRUE(runUntil([&] { return watch->bytes() > 0; }));
    advance(TIMEOUT - std::chrono::milliseconds(1));
    EXPECT_THAT(statuses, ElementsAre());
    // The limit covers the whole request. Bytes that keep coming do not extend it, so the tile
    // fails at 30 seconds and not a millisecond before.
    advance(std::chrono::milliseconds(1));
    EXPECT_THAT(statuses, ElementsAre(FAILED));
    EXPECT_EQ(service.requestCount(TILES), 1);
}

} // namespace
