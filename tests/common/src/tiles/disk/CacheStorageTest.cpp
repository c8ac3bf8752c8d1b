/*
 * Follows cache files through failed writes, damage and reopenings, and counts the disk operations
 * that reads and writes take. Many tests set `disk->allow`, a function that sees the operation,
 * its offset and its size: where it returns false the operation fails, and where it returns true
 * it may still count. The files are then checked through `get` and by their bytes. `reopen()`
 * closes the storage, which is when pending tiles are written, so it or `cache.reset()` comes
 * before a test changes a file itself. `failEachWrite` repeats one workload with the fault moved
 * on by one write each time.
 */
#include "tests/common/src/tiles/disk/CacheTest.h"
#include "tests/support/FaultyStorage.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <random>
#include <set>

using namespace Testing;
using Orvik::Manager::TileStatus;

namespace {

class CacheStorage : public CacheTest {
protected:
    // Has no factor in common with the step of 5 in `runWorkload`, so any twelve steps in a row
    // reach each tile once.
    static constexpr int TILES = 12;

    /// Installs some tiles, then rewrites and adds others, with small and large blobs and several closings.
    void runWorkload(int firstStep, int lastStep)
    {
        // Seven sizes against twelve tiles: a tile whose turn comes again gets another size, so
        // its chain has to grow or shrink. They range from tiles that fit the residual block to
        // one that needs three blocks.
        constexpr size_t SIZES[] = {9000, 31000, 700, 15000, 70000, 4000, 20000};
        for (int step = firstStep; step < lastStep; ++step) {
            const int x = step * 5 % TILES;
            const Blob blob = blobOf(SIZES[step % 7], static_cast<uint32_t>(step));
            // Noted before the write, as a write that meets a failure may still leave the new blob
            // behind.
            everStored[x].insert(blob);
            put(tile(x), blob);
            if (step % 9 == 2)
                reopen();
        }
        reopen();
    }

    /// For every N, fails the Nth write, or all from the Nth on, and checks what a later run finds.
    void failEachWrite(bool forGood)
    {
        config.writeBufferSize = 40000;
        reopen();
        runWorkload(0, 8);
        put(tile(100), blobOf(32000, 100));
        reopen();
        const std::string installed = readFile(firstFile());

        int failing = 0;
        // Ends after the run that makes too few writes to reach the failing one. That run met no
        // fault, so it must have kept every tile.
        for (bool reached = true; reached; ++failing) {
            SCOPED_TRACE(failing);
            // No file is open here, as the checks of the last round end with a reopening. The same
            // bytes at the start make the Nth write comparable from round to round.
            writeFile(firstFile(), installed);
            int writes = 0;
            disk->allow = [&](Operation operation, int64_t, size_t) {
                // Writes are numbered from 0, and other operations do not advance the count. With
                // `failing` at 3, writes 0 to 2 pass and the rest fail if `forGood` is set;
                // otherwise write 3 alone fails.
                return operation != Operation::WRITE || (forGood ? writes++ < failing : writes++ != failing);
            };
            runWorkload(8, 26);
            reached = writes > failing;
            heal();
            expectSoundCache(!reached);
        }
        // Catches a workload that has come to write so little that the loop proves next to
        // nothing.
        EXPECT_GT(failing, 40);
    }

    // A tile that is found must equal one of the blobs stored for it: an older one passes, a
    // mixture of two does not. Absence passes only if a write failed.
    void expectSoundCache(bool complete)
    {
        EXPECT_TRUE(get(tile(100)) == blobOf(32000, 100)) << "a chain that nobody rewrote";
        for (int x = 0; x < TILES; ++x) {
            const auto found = get(tile(x));
            EXPECT_TRUE(found ? everStored[x].contains(*found) : !complete) << x;
        }
        // The file must also be fit for further use, so each tile is stored anew over whatever the
        // failure left. The last reopening closes it for the caller to overwrite.
        for (int x = 0; x < TILES; ++x)
            put(tile(x), blobOf(12000, static_cast<uint32_t>(x)));
        reopen();
        for (int x = 0; x < TILES; ++x)
            EXPECT_TRUE(get(tile(x)) == blobOf(12000, static_cast<uint32_t>(x))) << x;
        reopen();
    }

    std::map<int, std::set<Blob>> everStored;
};

} // namespace

TEST_F(CacheStorage, AStorageThatFillsUpLeavesNoBlockInUseThatNoChainTakesAndTheFileDoesNotGrow)
{
    constexpr int LIFE = 14;
    config.writeBufferSize = 40000;
    reopen();
    runWorkload(0, LIFE);
    // First fit leaves holes that the workload's largest chain, of three blocks, may not fit into.
    const auto grownTo = file_size(firstFile()) + 3 * BLOCK;
    for (const bool forGood : {false, true}) {
        // Ends with the first run in which nothing failed, when `passing` is past the last change
        // that the workload makes.
        for (int passing = 0;; ++passing) {
            SCOPED_TRACE(testing::Message() << (forGood ? "from change " : "change ") << passing);
            {
                // Lives in a scope of its own so that the fault is gone before the next reopening.
                // The cache is closed inside it, so changes made at the closing can fail too.
                FaultyStorage storage(PALMountPoint::DATA);
                forGood ? storage.failFrom(passing) : storage.failOnce(passing);
                reopen();
                runWorkload(0, LIFE);
                cache.reset();
                if (!storage.hasFailed())
                    break;
            }
            reopen();
            // The same work without faults has to take back the blocks that the failure left in
            // use, or they would add up from round to round and the file would grow.
            runWorkload(0, LIFE);
            EXPECT_THAT(unnamedBlocks(readFile(firstFile())), testing::IsEmpty());
            EXPECT_LE(file_size(firstFile()), grownTo);
        }
    }
}

TEST_F(CacheStorage, AChainWhoseWriteFailsGivesItsBlocksBackAtOnce)
{
    bool failed = false;
    // `std::exchange` returns the old value, so the first write to a block is refused and later
    // ones pass. Writes to the index are let through.
    disk->allow = [&](Operation operation, int64_t offset, size_t) {
        return operation != Operation::WRITE || offset < static_cast<int64_t>(MASTER) || std::exchange(failed, true);
    };
    put(tile(0), blobOf(40000, 0));
    cache->flush();
    ASSERT_TRUE(failed);
    // Gets blocks 1 and 2, which the failed chain had taken; had they stayed in use, the file
    // would reach to block 4.
    put(tile(2), blobOf(40000, 2));
    cache->flush();
    EXPECT_THAT(unnamedBlocks(readFile(firstFile())), testing::IsEmpty());
    EXPECT_EQ(file_size(firstFile()), MASTER + 2 * BLOCK);
    EXPECT_EQ(get(tile(2)), blobOf(40000, 2));
}

TEST_F(CacheStorage, AFileCutInItsLastBlockIsWholeAgainOnceItsBlocksAreWritten)
{
    // Tile 0 is too large for the residual block and takes block 1; tile 2 comes behind it. The
    // first cut leaves 1000 bytes of block 3, the second 1000 bytes of block 2.
    const struct {
        const char* where;
        size_t size;
        size_t cutAt;
    } cases[] = {{"in a further block", 40000, MASTER + 2 * BLOCK + 1000},
                 {"in a lead block", 30000, MASTER + BLOCK + 1000}};
    for (const auto& [where, size, cutAt] : cases) {
        SCOPED_TRACE(where);
        std::filesystem::remove_all(folder.path() / "c");
        put(tile(0), blobOf(25000, 0));
        reopen();
        put(tile(2), blobOf(size, 2));
        reopen();
        const auto whole = file_size(firstFile());
        resize_file(firstFile(), cutAt);
        EXPECT_FALSE(get(tile(2)));

        // As large as the lost tile, so it fits where that was. The file must regain its full
        // length although the tile ends before its last block does.
        put(tile(4), blobOf(size, 4));
        reopen();
        EXPECT_EQ(file_size(firstFile()), whole);
        EXPECT_THAT(unnamedBlocks(readFile(firstFile())), testing::IsEmpty());
        EXPECT_EQ(get(tile(0)), blobOf(25000, 0));
        EXPECT_FALSE(get(tile(2)));
        EXPECT_EQ(get(tile(4)), blobOf(size, 4));
        reopen();
    }
}

TEST_F(CacheStorage, ChainsThatClaimOneBlockAreForgottenBeforeItIsGivenOutAgain)
{
    const struct {
        const char* what;
        char claimed;
        // With 2, both chains name the same further block and both are forgotten. With 1, the
        // block is where the chain of tile 0 begins, and that chain stays.
        bool firstKept;
    } cases[] = {{"a further block of another chain", 2, false}, {"the lead block of another chain", 1, true}};
    for (const auto& [what, claimed, firstKept] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(folder.path() / "c");
        // Tile 0 in blocks 1 and 2, tile 2 in blocks 3 and 4; the chain of tile 2 is made to name another block for 4.
        put(tile(0), blobOf(40000, 0));
        reopen();
        put(tile(2), blobOf(40000, 2));
        reopen();
        std::string damaged = readFile(firstFile());
        // The low byte of the first further block number in block 3, which was 4.
        damaged[MASTER + 2 * BLOCK + 10] = claimed;
        // Only a file that was not closed in order is searched.
        writeFile(firstFile(), unsealed(damaged));

        put(tile(4), blobOf(40000, 4));
        cache->flush();
        EXPECT_THAT(unnamedBlocks(readFile(firstFile())), testing::IsEmpty());
        EXPECT_TRUE(get(tile(0)) == (firstKept ? std::optional(blobOf(40000, 0)) : std::nullopt));
        EXPECT_FALSE(get(tile(2)));
        EXPECT_EQ(get(tile(4)), blobOf(40000, 4));
        reopen();
    }
}

TEST_F(CacheStorage, AReopenedFileIsSearchedForLostBlocksAtItsFirstWriteOnlyWhenItWasNotClosedInOrder)
{
    // Chains of two blocks, whose further blocks only their tables name.
    constexpr size_t CHAINS = 40;
    for (size_t x = 0; x < CHAINS; ++x) {
        put(tile(static_cast<int>(x)), blobOf(40000, static_cast<uint32_t>(x)));
        cache->flush();
    }
    // Counts reads of blocks, not of the index, up to the first flush. A search has to read the
    // tables of every chain, while a file that is still sealed needs no block read.
    const auto blockReadsAtFirstWrite = [&](int x) {
        reopen();
        size_t reads = 0;
        disk->allow = [&](Operation operation, int64_t offset, size_t) {
            reads += operation == Operation::READ && offset >= static_cast<int64_t>(MASTER);
            return true;
        };
        put(tile(x), blobOf(40000, static_cast<uint32_t>(x)));
        cache->flush();
        heal();
        return reads;
    };
    const auto killedAfterAChainsWriteFailed = [&] { killWhileWriting(tile(127), blobOf(40000, 127)); };
    const struct {
        const char* how;
        std::function<void()> leave;
        // Whether the bitmap has a block in use that no chain names. The file without a seal has
        // none but is searched all the same, as nothing shows that it was closed in order.
        bool lostBlocks;
        bool searched;
    } cases[] = {
        {"closed in order", [] {}, false, false},
        {"killed after a chain's write failed", killedAfterAChainsWriteFailed, true, true},
        {"closed in order after it was searched", [] {}, false, false},
        {"written by a writer that knows no seal", [&] { writeFile(firstFile(), unsealed(readFile(firstFile()))); },
         false, true},
        {"given a block by another writer after its seal",
         [&] {
             std::string file = readFile(firstFile());
             // Block 300 is bit 299 of the bitmap: byte 16 + 37 with the mask 0x80 >> 3 = 0x10. It
             // lies far behind the last chain.
             file[16 + (300 - 1) / 8] |= static_cast<char>(0x80U >> (300 - 1) % 8);
             writeFile(firstFile(), file);
         },
         true, true},
    };
    // Tiles 64, 66 and so on were not stored before, so writing them replaces no chain, and a
    // block read can only come from a search.
    int x = 64;
    // The cases share one file and depend on their order: the third shows that the search in the
    // second left the file sealed.
    for (const auto& [how, leave, lostBlocks, searched] : cases) {
        SCOPED_TRACE(how);
        // Closes the file that the last case wrote to, and opens none.
        reopen();
        leave();
        cache.reset();
        ASSERT_EQ(unnamedBlocks(readFile(firstFile())).empty(), !lostBlocks);
        const size_t reads = blockReadsAtFirstWrite(x);
        if (searched)
            EXPECT_GE(reads, CHAINS) << "each chain's block table";
        else
            EXPECT_EQ(reads, 0U);
        EXPECT_THAT(unnamedBlocks(readFile(firstFile())), testing::IsEmpty());
        EXPECT_EQ(get(tile(x)), blobOf(40000, static_cast<uint32_t>(x)));
        x += 2;
    }
    for (size_t chain = 0; chain < CHAINS; ++chain)
        EXPECT_EQ(get(tile(static_cast<int>(chain))), blobOf(40000, static_cast<uint32_t>(chain))) << chain;
}

TEST_F(CacheStorage, AReopenedFileReadsItsIndexOnceForItsFirstWriteAndIsSealedAgain)
{
    const struct {
        const char* how;
        size_t lastTileSize;
    } cases[] = {
        {"closed with its residual block spent", 40000},
        {"closed with tiles in its residual block", 2000},
    };
    int x = 0;
    for (const auto& [how, lastTileSize] : cases) {
        SCOPED_TRACE(how);
        put(tile(x), blobOf(40000, static_cast<uint32_t>(x)));
        cache->flush();
        // At the closing, 40000 bytes go into blocks and 2000 into the residual block, which the
        // next write then has to empty.
        put(tile(x + 1), blobOf(lastTileSize, static_cast<uint32_t>(x + 1)));
        reopen();
        size_t indexReads = 0;
        disk->allow = [&](Operation operation, int64_t offset, size_t) {
            indexReads += operation == Operation::READ && offset < static_cast<int64_t>(MASTER);
            return true;
        };
        put(tile(x + 2, 100), blobOf(40000, static_cast<uint32_t>(x + 2)));
        // The counter is still set, so an index read at the closing would count as well.
        reopen();
        heal();
        EXPECT_EQ(indexReads, 1U);
        const std::string file = readFile(firstFile());
        EXPECT_TRUE(file == sealed(file));
        EXPECT_THAT(unnamedBlocks(file), testing::IsEmpty());
        EXPECT_EQ(get(tile(x)), blobOf(40000, static_cast<uint32_t>(x)));
        EXPECT_EQ(get(tile(x + 1)), blobOf(lastTileSize, static_cast<uint32_t>(x + 1)));
        EXPECT_EQ(get(tile(x + 2, 100)), blobOf(40000, static_cast<uint32_t>(x + 2)));
        reopen();
        x += 3;
    }
}

TEST_F(CacheStorage, StoppedAtAnyWriteEachTileIsAbsentOrWhatWasStored)
{
    // As if the process had been stopped: nothing that follows the failing write arrives, updates
    // of the index included.
    failEachWrite(true);
}

TEST_F(CacheStorage, AfterAnyOneFailedWriteEachTileIsAbsentOrWhatWasStored)
{
    // Later writes go through here, so an index that is written regardless could name a chain
    // whose blocks never arrived.
    failEachWrite(false);
}

TEST_F(CacheStorage, RandomReadsWritesAndReopeningsAgreeWithAModel)
{
    config.writeBufferSize = 60000;
    reopen();
    std::mt19937 random(7);
    const auto below = [&](uint32_t limit) { return static_cast<int>(random() % limit); };
    std::map<std::pair<int, int>, Blob> model;

    for (uint32_t step = 0; step < 4000; ++step) {
        // There are 6 * 5 * 4 = 120 places in six files, more than the four that stay open, so
        // files are closed and opened again throughout.
        const std::pair place(below(6) * 128 + below(5), below(4));
        const Orvik::TileID id = tile(place.first, place.second);
        const int action = below(100);
        if (action < 45) {
            // Most sizes stay below 14000; the few up to 119,999 need several blocks. A size of 0
            // can come up too, and an empty tile must be found, not reported as absent.
            model[place] = blobOf(static_cast<size_t>(below(action < 3 ? 120000 : 14000)), step);
            put(id, model[place]);
        } else if (action < 85) {
            ASSERT_TRUE(get(id) == (model.contains(place) ? std::optional(model[place]) : std::nullopt)) << step;
        } else if (action < 96) {
            // A check asks for the status alone, so the result must stay empty even for a tile
            // that is there.
            const auto check = readRequest(id);
            check->onlyCheck = true;
            cache->readTiles({check});
            ASSERT_EQ(check->status, model.contains(place) ? TileStatus::FOUND : TileStatus::NOT_FOUND) << step;
            ASSERT_FALSE(check->result);
        } else if (action < 98) {
            cache->flush();
        } else {
            reopen();
        }
    }
}

TEST_F(CacheStorage, ReadingWritesNothing)
{
    put(tile(0), blobOf(100, 1));
    reopen();
    count(Operation::WRITE);
    EXPECT_EQ(get(tile(0)), blobOf(100, 1));
    EXPECT_FALSE(get(tile(128)));
    reopen();
    EXPECT_EQ(counted, 0);
    EXPECT_FALSE(exists(folder.path() / "c/1/10/002"));
}

TEST_F(CacheStorage, AnOpeningThatFailsForAWhileDropsTheWriteAndSparesTheFile)
{
    put(tile(0), blobOf(30000, 1));
    reopen();
    const std::string before = readFile(firstFile());
    // A file that cannot be opened or read for the moment may be in order. If it were taken for no
    // cache file, the write would start it anew and tile 0 would be lost.
    for (const Operation failing : {Operation::OPEN, Operation::READ}) {
        bool failed = false;
        disk->allow = [&](Operation operation, int64_t, size_t) {
            return operation != failing || std::exchange(failed, true);
        };
        put(tile(1), blobOf(30000, 2));
        reopen();
        heal();
        EXPECT_TRUE(readFile(firstFile()) == before);
    }
}

TEST_F(CacheStorage, AFifthFileClosesTheLeastRecentlyUsedOne)
{
    for (int file = 0; file < 4; ++file)
        put(tile(file * 128), blobOf(30000, 1));
    get(tile(0));
    // The read above made the first file the latest used, so the one of tile 128 is closed and
    // gets its pending block. The first still consists of its index alone.
    put(tile(4 * 128), blobOf(30000, 1));
    EXPECT_EQ(file_size(firstFile()), MASTER);
    EXPECT_EQ(file_size(folder.path() / "c/1/10/002"), MASTER + BLOCK);
}

TEST_F(CacheStorage, TheLastEightChainsAreServedFromMemory)
{
    for (int x = 0; x < 9; ++x) {
        put(tile(x), blobOf(100, 1));
        cache->flush();
    }
    // Reading 0 a second time leaves 1 as the oldest of eight, so 8 pushes out 1 and not 0.
    for (const int x : {0, 1, 2, 3, 4, 5, 6, 7, 0, 8})
        get(tile(x));

    count(Operation::READ);
    for (const int x : {0, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_TRUE(get(tile(x)));
    EXPECT_EQ(counted, 0);
    // Comes last because reading it pushes out another chain.
    EXPECT_TRUE(get(tile(1)));
    EXPECT_GT(counted, 0);
}

TEST_F(CacheStorage, FullChainsReadInFileOrderTakeOneReadEach)
{
    // Each fills its block but for a few bytes.
    for (const int x : {0, 2, 4}) {
        put(tile(x), blobOf(32700, static_cast<uint32_t>(x)));
        cache->flush();
    }
    reopen();
    count(Operation::READ);
    for (const int x : {0, 2, 4})
        EXPECT_EQ(get(tile(x)), blobOf(32700, static_cast<uint32_t>(x)));
    EXPECT_EQ(counted, 1 + 1 + 3) << "the index, the tables of the first chain, and then one read a chain";
}

TEST_F(CacheStorage, AChainReadsNoMoreThanItsTablesAndTilesWhereItsLastBlockIsMostlyEmpty)
{
    // Of the further block, 25,508 bytes are left; the block behind begins another chain.
    for (const int x : {0, 2}) {
        put(tile(x), blobOf(40000, static_cast<uint32_t>(x)));
        cache->flush();
    }
    reopen();
    size_t bytes = 0;
    disk->allow = [&](Operation operation, int64_t, size_t size) {
        bytes += operation == Operation::READ ? size : 0;
        return true;
    };
    EXPECT_EQ(get(tile(0)), blobOf(40000, 0));
    // The 10 stands for the header of the further block, which lies between the two parts of the
    // tile.
    EXPECT_LE(bytes, MASTER + 1024 + 40000 + 10) << "the index, the first bytes of the lead block, and the tile's";
}

TEST_F(CacheStorage, AChainThatLeftMemoryIsReadAgainInOneRead)
{
    for (int x = 0; x < 9; ++x) {
        put(tile(x), blobOf(40000, static_cast<uint32_t>(x)));
        cache->flush();
    }
    reopen();
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(get(tile(x)), blobOf(40000, static_cast<uint32_t>(x)));
    count(Operation::READ);
    EXPECT_EQ(get(tile(0)), blobOf(40000, 0));
    // Chain 0 is no longer among the eight kept whole, but its tables are still known, so one read
    // fetches the tile without a look at the lead block first.
    EXPECT_EQ(counted, 1);
}

TEST_F(CacheStorage, AChainReadAgainIsAmongTheLastReadWhoseTablesAreKept)
{
    // A chain a block, each mostly empty, read from the end of the file backwards: nothing is worth reading ahead.
    constexpr int CHAINS = 40;
    for (int x = 0; x < CHAINS; ++x) {
        put(tile(x), blobOf(10000, static_cast<uint32_t>(x)));
        cache->flush();
    }
    reopen();
    const int again = CHAINS - 1;
    // Eight others push it out of memory; after it is read again, 31 more make 32 chains read since.
    for (int x = again; x >= again - 8; --x)
        EXPECT_EQ(get(tile(x)), blobOf(10000, static_cast<uint32_t>(x))) << x;
    // Has to renew the place of the chain's tables: counted from its first read, 8 + 31 = 39
    // others would follow, more than the 32 that are kept.
    EXPECT_EQ(get(tile(again)), blobOf(10000, again));
    for (int x = again - 9; x >= again - 39; --x)
        EXPECT_EQ(get(tile(x)), blobOf(10000, static_cast<uint32_t>(x))) << x;
    count(Operation::READ);
    EXPECT_EQ(get(tile(again)), blobOf(10000, again));
    EXPECT_EQ(counted, 1);
}

TEST_F(CacheStorage, WhatWasReadAheadIsForgottenWhenTheFileChanges)
{
    for (const int x : {0, 2, 4}) {
        put(tile(x), blobOf(40000, static_cast<uint32_t>(x)));
        cache->flush();
    }
    reopen();
    // The chain of 2 is kept, and so are its tables, which reading the chain before it would otherwise read ahead.
    EXPECT_EQ(get(tile(2)), blobOf(40000, 2));
    EXPECT_EQ(get(tile(0)), blobOf(40000, 0));
    // Its blocks are freed without being read again, and the first of them is written anew.
    put(tile(2), blobOf(20000, 5));
    cache->flush();
    // Tables remembered from the old chain would give 40000 bytes and a further block that is no
    // longer part of it.
    EXPECT_EQ(get(tile(2)), blobOf(20000, 5));
    EXPECT_EQ(get(tile(4)), blobOf(40000, 4));
    EXPECT_EQ(get(tile(0)), blobOf(40000, 0));
}

TEST_F(CacheStorage, WhatWasReadAheadIsCheckedAgainstTheFileWhichAnotherStorageMayHaveChanged)
{
    // The first chain fills its block but for a few bytes, and so is read with the beginning of the next.
    for (const int x : {0, 2}) {
        put(tile(x), blobOf(x == 0 ? 32700 : 20000, static_cast<uint32_t>(x)));
        cache->flush();
    }
    reopen();
    EXPECT_EQ(get(tile(0)), blobOf(32700, 0));
    {
        // Lays a chain with other tables into the block that the first storage read the beginning of.
        const auto other = Orvik::Manager::Disk::Core::DiskTileStorageFactory::createStorage(config);
        // The new chain has two entries, so its tables end at 10 + 2 * 6 = 22 instead of 16, and
        // data taken from the remembered offset would be shifted.
        other->writeTiles({writeRequest(tile(2), blobOf(15000, 9)), writeRequest(tile(3), blobOf(3000, 8))});
        other->flush();
    }
    EXPECT_EQ(get(tile(2)), blobOf(15000, 9));
}

TEST_F(CacheStorage, AChainWhoseBlocksAreScatteredReadsWhole)
{
    for (const int x : {0, 2, 4}) {
        put(tile(x), blobOf(40000, static_cast<uint32_t>(x)));
        cache->flush();
    }
    // Into the two blocks that 2 leaves, and one behind the others.
    put(tile(2), blobOf(70000, 6));
    cache->flush();
    reopen();
    // The chain of 2 now lies in blocks 3, 4 and 7, with that of 4 in between, so its blocks
    // cannot be taken for one stretch.
    for (const int x : {4, 0, 2, 4})
        EXPECT_EQ(get(tile(x)), x == 2 ? blobOf(70000, 6) : blobOf(40000, static_cast<uint32_t>(x))) << x;
}
