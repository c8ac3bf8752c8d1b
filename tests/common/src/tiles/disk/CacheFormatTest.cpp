/*
 * Pins down the bytes of a cache file and what a reader makes of them once they are altered. Many
 * tests store tiles through the fixture's cache, close it, and then compare the file with strings
 * built by hand, or change bytes in it and read again. The closing matters, since pending tiles
 * may not have reached the file before it. Names, chain tables and the master record are also
 * tested directly, without a storage. The last test runs a long seeded workload over ten files and
 * compares digests, so that a change of layout shows there too.
 */
#include "common/src/tiles/disk/BlockChain.h"
#include "common/src/tiles/disk/FileNameGenerator.h"
#include "common/src/tiles/disk/MasterFileRecord.h"
#include "tests/common/src/tiles/disk/CacheTest.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>

using namespace Orvik::Manager::Disk::Core;
using namespace Testing;
using namespace std::string_literals;

namespace {

// The residual block, a small chain block inside the index, reaches from here to the tile table:
// 32768 - 9216 = 23552 bytes.
constexpr size_t RESIDUAL = 9216;
// One byte that is 1 once the residual block is spent; the four bytes of the seal follow at 8721.
constexpr size_t RESIDUAL_FLAG = 8720;
// Holds a little-endian 16-bit lead block number for each of 128 * 128 tiles and so ends where
// block 1 begins. An entry is 0 for a tile without a chain, and also for one in the residual
// block.
constexpr size_t TILE_TABLE = 32768;

std::string textOf(const Blob& blob)
{
    return {blob.begin(), blob.end()};
}

class CacheFormat : public CacheTest {
protected:
    // Reads the file on disk, so tiles that are still pending show as 0. The casts keep a negative
    // char from setting the upper bits.
    [[nodiscard]] int leadBlockOf(int index) const
    {
        const std::string entry = readFile(firstFile()).substr(TILE_TABLE + 2 * static_cast<size_t>(index), 2);
        return static_cast<uint8_t>(entry[0]) | static_cast<uint8_t>(entry[1]) << 8;
    }

    // Goes by the file's length, so free blocks count as well. Block n begins at MASTER + (n - 1)
    // * BLOCK.
    [[nodiscard]] size_t blocksInFile() const { return (file_size(firstFile()) - MASTER) / BLOCK; }

    // The seal is left zero here, so a comparison with a file that was closed in order needs
    // `sealed` on the result.
    static std::string emptyMasterRecord()
    {
        std::string record(MASTER, '\0');
        // The version is at offset 6 and the file tag at 8, where tests below change them. The
        // literals need their s suffix, as a plain C string would end at the first zero byte.
        record.replace(0, 16, "VMCF\x20\0\1\0\0\0\0\0\x20\0\0\0"s);
        return record.replace(RESIDUAL, 6, "VBLK\1\0"s);
    }
};

} // namespace

// The low seven bits of x and y give the index, x | y << 7; the bits above them name the file. The
// lowest of those make the last digit, 2 * x + y, and the hexadecimal digits before it alternate
// between x and y.
TEST(CacheFileNames, FollowTheDigitsOfTheTilesSquare)
{
    // For {700, 300}, 700 = 5 * 128 + 60 and 300 = 2 * 128 + 44, so the index is 60 | 44 << 7. Of
    // the square (5, 2), the lowest bits 1 and 0 make the last digit 2, and what is above them
    // gives 2 and 1, hence 212.
    const struct {
        Orvik::TileID id;
        const char* name;
        int index;
    } cases[] = {
        {{5, 3, 5, 1}, "r/1/5/000", 5 | 3 << 7},
        {{255, 100, 7, 2}, "r/2/7/002", 127 | 100 << 7},
        {{255, 255, 8, 1}, "r/1/8/003", 16383},
        {{700, 300, 10, 1}, "r/1/10/212", 60 | 44 << 7},
        {{5000, 3000, 13, 1}, "r/1/13/10/3b3", 7176},
        {{0x2a380, 0x1cd01, 17, 14}, "r/14/17/21/ac/3d2", 1 << 7},
        {{0xffffff, 0x123400, 23, 4}, "r/4/23/f1/f2/f3/f42", 127},
    };
    for (const auto& [id, name, index] : cases) {
        const auto place = FileNameGenerator("r").hashAndNameForTile(id);
        ASSERT_TRUE(place) << name;
        EXPECT_EQ(place->name, name);
        EXPECT_EQ(place->hash, index) << name;
    }
}

TEST_F(CacheFormat, TilesOutsideTheGridOrUnderAnOverlongPathHaveNoFile)
{
    // The first two have the zooms -1 and 24. The last three have a coordinate of exactly 2 <<
    // zoom: 256 at zoom 7, 4096 at 11 and 1 << 24 at 23.
    const Orvik::TileID outside[] = {{0, 0, -1, 1},  {0, 0, 24, 1},    {-1, 0, 5, 1},
                                     {0, 256, 7, 1}, {4096, 0, 11, 1}, {0, 1 << 24, 23, 1}};
    for (const Orvik::TileID& id : outside) {
        put(id, blobOf(100, 1));
        EXPECT_FALSE(get(id));
    }
    EXPECT_TRUE(is_empty(folder.path()));
    // The tile adds the nine characters /1/10/000, so 246 makes a name of 255, which is accepted,
    // and 247 one of 256.
    EXPECT_TRUE(FileNameGenerator(std::string(246, 'r')).hashAndNameForTile(tile(0)));
    EXPECT_FALSE(FileNameGenerator(std::string(247, 'r')).hashAndNameForTile(tile(0)));
}

TEST(ChainTables, AreTakenOnlyFromTheBytesGivenAndThoseOfAChainWithoutTilesEndWhereTheBytesDo)
{
    // The first bytes of a lead block with two further blocks and `tiles` entries of 100 bytes each, followed by
    // another entry that would pass for one of the chain's.
    const auto leadHead = [](int tiles) {
        // Flags 3 mark a lead block, and the byte after them counts its further blocks. With the
        // 16-bit tile count and the block numbers 2 and 3 this makes 14 bytes; each entry adds 6,
        // a 32-bit size and a 16-bit index.
        std::string bytes = "VBLK\1\0\3\2"s + static_cast<char>(tiles) + "\0\2\0\3\0"s;
        for (int tile = 0; tile <= tiles; ++tile)
            bytes += "\x64\0\0\0"s + static_cast<char>(tile) + "\0"s;
        return bytes;
    };
    // The tables end at 14 bytes without tiles and at 14 + 2 * 6 = 26 with two. The shorter
    // lengths cut a block number, an index, the whole second entry and the tile count.
    const struct {
        int tiles;
        size_t given;
        bool sound;
    } cases[] = {{0, 14, true}, {0, 13, false}, {2, 26, true}, {2, 25, false}, {2, 20, false}, {2, 9, false}};
    for (const auto& [tiles, given, sound] : cases) {
        SCOPED_TRACE(testing::Message() << tiles << " tiles in " << given << " bytes");
        const std::string bytes = leadHead(tiles);
        ChainLayout layout;
        ASSERT_EQ(layout.read(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), given)), sound);
        if (!sound)
            continue;
        EXPECT_EQ(layout.furtherBlocks, (std::vector<BlockNumber>{2, 3}));
        ASSERT_EQ(layout.tiles.size(), static_cast<size_t>(tiles));
        for (int tile = 0; tile < tiles; ++tile) {
            EXPECT_EQ(layout.tiles[tile].index, tile);
            EXPECT_EQ(layout.tiles[tile].size, 100U);
        }
        EXPECT_EQ(layout.dataOffset, given);
    }
}

TEST_F(CacheFormat, AChainIsLaidOutByteForByte)
{
    config.fileTag = {'t', 'a', 'g', '!'};
    reopen();
    const std::string data = textOf(blobOf(40000, 1));
    put(tile(3, 2), blobOf(40000, 1));
    cache.reset();

    std::string expected = emptyMasterRecord().replace(8, 4, "tag!");
    // Block n has the bit 0x80 >> (n - 1) % 8, so blocks 1 and 2 are the two highest of the
    // bitmap's first byte.
    expected[16] = '\xC0';
    expected[TILE_TABLE + 2 * 259] = 1;
    // The tables take 10 + 2 + 6 = 18 bytes, which leaves 32750 of the block for data. In the
    // entry, 0x9C40 is 40000 and 0x0103 is the index 3 + 2 * 128 = 259.
    expected += "VBLK\1\0\3\1\1\0"s + "\2\0"s + "\x40\x9C\0\0\3\1"s + data.substr(0, 32750);
    // A further block has flags 2 and a header of ten bytes, then the other 7250 bytes of the
    // tile. The file is kept in whole blocks, so zeros fill the rest.
    expected += "VBLK\1\0\2\0\0\0"s + data.substr(32750);
    expected.resize(MASTER + 2 * BLOCK);
    EXPECT_TRUE(readFile(firstFile()) == sealed(expected));
}

TEST_F(CacheFormat, AFewPendingTilesCloseIntoTheResidualBlockUntilTheNextWrite)
{
    // The largest tile that goes into the residual block; one of 23536 bytes takes a block of its
    // own, as a test below shows.
    put(tile(7), blobOf(23535, 1));
    reopen();
    std::string expected = emptyMasterRecord();
    expected.replace(RESIDUAL + 8, 8 + 23535, "\1\0\xEF\x5B\0\0\7\0"s + textOf(blobOf(23535, 1)));
    EXPECT_TRUE(readFile(firstFile()) == sealed(expected));

    // One byte more is too much for the residual block, so tile 7 moves out into block 1, and the
    // flag and the zeroed counts show that nothing is left behind.
    put(tile(8), blobOf(1, 2));
    reopen();
    EXPECT_EQ(readFile(firstFile())[RESIDUAL_FLAG], 1);
    EXPECT_EQ(readFile(firstFile()).substr(RESIDUAL + 6, 4), "\0\0\0\0"s);
    EXPECT_EQ(leadBlockOf(7), 1);
    EXPECT_EQ(get(tile(7)), blobOf(23535, 1));
}

TEST_F(CacheFormat, TheSealFollowsEveryChangeOfTheBitmapAndTheTileTable)
{
    MasterFileRecord record;
    record.setDefaultValues({});
    BlockSet kept;
    kept.set(3);
    // Each change starts from what the earlier ones left, so the order matters: block 40000 must
    // have its tiles before it is freed, and tile 5 its entry before it is forgotten.
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a block in the bitmap's first half used", [&] { record.setBlockUsage(3, true); }},
        {"a block in its second half used", [&] { record.setBlockUsage(40000, true); }},
        {"a tile in the table's first rows", [&] { record.setBlockIsUsedByTile(5, 3); }},
        {"tiles in its last rows",
         [&] {
             record.setBlockIsUsedByTile(16383, 40000);
             record.setBlockIsUsedByTile(9000, 40000);
         }},
        {"a block freed with its tiles", [&] { record.setBlockUsage(40000, false); }},
        {"a tile forgotten", [&] { record.setTileNotFound(5); }},
        {"all but one chain forgotten",
         [&] {
             record.setBlockIsUsedByTile(12000, 7);
             record.keepOnly(kept, kept);
         }},
        {"bytes written into the image", [&] { record.data()[TILE_TABLE + 20000] = 9; }},
    };
    for (const auto& [change, make] : changes) {
        make();
        record.seal(MASTER);
        const std::span<const uint8_t> image = std::as_const(record).data();
        const std::string bytes(image.begin(), image.end());
        EXPECT_TRUE(bytes == sealed(bytes)) << change;
        EXPECT_TRUE(record.isSealedFor(MASTER)) << change;
        // The seal covers the file's length too, so it no longer holds for a file that has since
        // grown by a block.
        EXPECT_FALSE(record.isSealedFor(MASTER + BLOCK)) << change;
    }
}

TEST_F(CacheFormat, ChainsTakeAsManyBlocksAsTheFormatSays)
{
    // One block has room for 32768 - 16 = 32752 bytes of a single tile. For 524288 bytes, 16
    // blocks are too few: 32768 - 46 in the lead block and 15 * 32758 in the others make 524092.
    const std::pair<size_t, size_t> cases[] = {{23536, 1}, {32752, 1},  {32753, 2},  {65507, 2},
                                               {65508, 3}, {100000, 4}, {524288, 17}};
    for (const auto& [size, blocks] : cases) {
        remove(firstFile());
        put(tile(0), blobOf(size, 1));
        reopen();
        EXPECT_EQ(blocksInFile(), blocks) << size;
        EXPECT_TRUE(get(tile(0)) == blobOf(size, 1)) << size;
        reopen();
    }
}

TEST_F(CacheFormat, PackingWaitsForAFullBufferAndKeepsNeighboursTogether)
{
    count(Operation::FLUSH);
    // Eight columns by four rows stay pending; the 33rd tile is what starts the packing.
    for (int i = 0; i < 32; ++i)
        put(tile(i % 8, i / 8), blobOf(8000, 1));
    EXPECT_EQ(counted, 0);

    put(tile(0, 100), blobOf(8000, 1));
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(blocksInFile(), 1U) << "four tiles fill a block by more than 90%";
    // Indices 128 and 129 lie in the row below 0 and 1, so the block holds a square of neighbours.
    // It takes 10 + 4 * 6 + 32000 = 32034 of 32768 bytes. Tile 2 is still pending and has no entry
    // yet.
    for (const int index : {0, 1, 128, 129})
        EXPECT_EQ(leadBlockOf(index), 1);
    EXPECT_EQ(leadBlockOf(2), 0);
}

TEST_F(CacheFormat, ReplacingATileRewritesItsNeighboursIntoTheFreedBlocks)
{
    // Makes three chains of two tiles and two blocks each; tiles 2 and 3 share blocks 3 and 4.
    for (int x = 0; x < 6; ++x) {
        put(tile(x), blobOf(20000, static_cast<uint32_t>(x)));
        if (x % 2 == 1)
            cache->flush();
    }
    ASSERT_EQ(leadBlockOf(2), 3);

    // Tile 3 has to be carried over from the old chain, or it would be lost with its blocks.
    // Together the two still need two blocks, so the file does not grow.
    put(tile(2), blobOf(21000, 9));
    reopen();
    EXPECT_EQ(blocksInFile(), 6U);
    EXPECT_EQ(leadBlockOf(2), 3);
    EXPECT_EQ(get(tile(2)), blobOf(21000, 9));
    EXPECT_EQ(get(tile(3)), blobOf(20000, 3));
}

TEST_F(CacheFormat, AWriteRewritesOnlyTheStretchesOfTheIndexThatChanged)
{
    constexpr size_t PAGE = 4096;
    put(tile(0), blobOf(40000, 1));
    reopen();
    ASSERT_EQ(get(tile(0)), blobOf(40000, 1));
    size_t indexBytes = 0;
    // Stays set over the reopening below, so that index writes made at the closing count as well.
    disk->allow = [&](Operation operation, int64_t offset, size_t size) {
        indexBytes += operation == Operation::WRITE && offset < static_cast<int64_t>(MASTER) ? size : 0;
        return true;
    };
    put(tile(5, 3), blobOf(40000, 2));
    reopen();
    // These lie in three different pages: the bitmap at 16, the flag and the seal at 8720, and the
    // entry 389 at 32768 + 778.
    EXPECT_LE(indexBytes, 3 * PAGE) << "the bitmap, the residual flag and one entry of the table";
    EXPECT_EQ(get(tile(0)), blobOf(40000, 1));
    EXPECT_EQ(get(tile(5, 3)), blobOf(40000, 2));
    EXPECT_EQ(leadBlockOf(5 + 3 * 128), 3);
}

TEST_F(CacheFormat, TheWriterStaysWithinWhatTheReaderAccepts)
{
    // Takes the whole call, about 10 MB, so the packing sees all its tiles at once. In one chain,
    // 9000 entries alone would need 54,000 bytes, more than a block.
    config.writeBufferSize = 64 << 20;
    reopen();
    Orvik::Manager::DiskTileWriteRequests writes;
    for (int i = 0; i < 9000; ++i)
        writes.push_back(writeRequest(tile(i % 128, i / 128), blobOf(2, static_cast<uint32_t>(i))));
    for (int x = 0; x < 18; ++x)
        writes.push_back(writeRequest(tile(x, 127), blobOf(524288, 1)));
    // One byte over the largest size that is stored. It stands last so that the checks below can
    // take it off the list.
    writes.push_back(writeRequest(tile(127, 127), blobOf(524289, 1)));
    cache->writeTiles(writes);
    reopen();

    EXPECT_FALSE(get(writes.back()->id));
    writes.pop_back();
    for (const auto& write : writes)
        ASSERT_EQ(get(write->id).value_or(Blob()).size(), write->result->bytes().size()) << write->id.x;
}

TEST_F(CacheFormat, ATileTooLargeForAnyChainLeavesNoFileBehind)
{
    put(tile(0), blobOf(524289, 1));
    put(tile(128), blobOf(524289, 2));
    put(tile(128), blobOf(100, 3));
    reopen();
    EXPECT_FALSE(exists(firstFile()));
    EXPECT_FALSE(get(tile(0)));
    EXPECT_EQ(get(tile(128)), blobOf(100, 3));
}

TEST_F(CacheFormat, AFullFileDropsNewTilesAndKeepsTheOldOnes)
{
    put(tile(0), blobOf(30000, 1));
    reopen();
    // Behind the chain of tile 0 in block 1, chains of 256 blocks each, of no tiles, take every other block; the bits
    // of all blocks are set, and the bitmap's last bit, which stands for no block.
    std::string record = readFile(firstFile()).substr(0, MASTER).replace(16, 8192, std::string(8192, '\xFF'));
    std::fstream file(firstFile(), std::ios::in | std::ios::out | std::ios::binary);
    // The leads are 2, 258 and so on up to 65282, which makes 256 chains; the last has 253 further
    // blocks. A chain cannot have more than 255 of them, as their count is a single byte.
    for (size_t lead = 2, chain = 0; lead <= 65535; lead += 256, ++chain) {
        const size_t further = std::min<size_t>(255, 65535 - lead);
        // The blocks must be named by chains: the changed record no longer matches its seal, so
        // the file is searched, and blocks in use that no chain names would be given out.
        std::string head = "VBLK\1\0\3"s + static_cast<char>(further) + "\0\0"s;
        for (size_t block = lead + 1; block <= lead + further; ++block)
            head += {static_cast<char>(block & 0xFF), static_cast<char>(block >> 8)};
        file.seekp(static_cast<std::streamoff>(MASTER + (lead - 1) * BLOCK));
        file.write(head.data(), static_cast<std::streamsize>(head.size()));
        record[TILE_TABLE + 2 * (100 + chain)] = static_cast<char>(lead & 0xFF);
        record[TILE_TABLE + 2 * (100 + chain) + 1] = static_cast<char>(lead >> 8);
    }
    file.seekp(0);
    file.write(record.data(), static_cast<std::streamsize>(record.size()));
    file.close();
    // Puts the blocks of these chains inside the file, as a block number past its end makes a
    // chain unreadable.
    std::filesystem::resize_file(firstFile(), MASTER + 65535 * BLOCK);

    // Also too large for the residual block, so there is no place left for it.
    put(tile(1), blobOf(30000, 2));
    reopen();
    EXPECT_EQ(get(tile(0)), blobOf(30000, 1));
    EXPECT_FALSE(get(tile(1)));
}

TEST_F(CacheFormat, DamageCostsOnlyTheTilesThatItTouches)
{
    // Tile 0 in blocks 1 and 2, tile 1 in block 3, tile 2 in the residual block.
    const Blob blobs[] = {blobOf(40000, 0), blobOf(30000, 1), blobOf(100, 2)};
    for (int x = 0; x < 3; ++x) {
        put(tile(x), blobs[x]);
        reopen();
    }
    const std::string sound = readFile(firstFile());

    // In the lead block, byte 6 holds the flags, 8 the tile count, 10 the further block's number
    // and 12 the tile's size. Two blocks have room for 2 * 32768 - 18 - 10 = 65508 bytes, and
    // 0xFFE5 is 65509. In the chain of tile 1, the index 0x4000 = 16384 is one past the table and
    // costs the whole chain, although tile 1's own entry comes before it.
    const struct {
        const char* what;
        size_t offset;
        std::string bytes;
        // The one tile that is no longer found, or -1 for none: neither version 0 nor a changed
        // seal keeps tiles from being read.
        int lost;
    } cases[] = {
        {"version 0", 6, "\0"s, -1},
        {"checksum", 8721, "junk", -1},
        {"lead magic", MASTER, "X", 0},
        {"lead flags", MASTER + 6, "\2", 0},
        {"further block's flags", MASTER + BLOCK + 6, "\3", 0},
        {"block number 0", MASTER + 10, "\0"s, 0},
        {"block past the end", MASTER + 10, "\x09", 0},
        {"4001 tiles", MASTER + 8, "\xA1\x0F", 0},
        {"size one past the room", MASTER + 12, "\xE5\xFF\0\0"s, 0},
        {"size that wraps", MASTER + 12, "\xFF\xFF\xFF\xFF", 0},
        {"index past the table", MASTER + 2 * BLOCK + 8, "\2\0\0\0\0\0\1\0\0\0\0\0\0\x40"s, 1},
        {"table names another chain", TILE_TABLE + 2, "\1", 1},
        {"residual with further blocks", RESIDUAL + 7, "\1", 2},
        {"residual count", RESIDUAL + 8, "\xFF\xFF", 2},
        {"residual size one past the room", RESIDUAL + 10, "\xF0\x5B", 2},
    };
    for (const auto& [what, offset, bytes, lost] : cases) {
        SCOPED_TRACE(what);
        writeFile(firstFile(), std::string(sound).replace(offset, bytes.size(), bytes));
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(get(tile(x)) == (x == lost ? std::nullopt : std::optional(blobs[x]))) << x;

        // A damaged file must take new tiles too. These are too large for the residual block, so
        // blocks have to be given out.
        for (int x = 0; x < 3; ++x)
            put(tile(x), blobOf(25000, 7));
        reopen();
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(get(tile(x)) == blobOf(25000, 7)) << x;
        reopen();
    }
}

TEST_F(CacheFormat, ATileListedTwiceInAChainIsWhatItsFirstEntrySays)
{
    const Blob blobs[] = {blobOf(3000, 0), blobOf(5000, 1)};
    for (int x = 0; x < 2; ++x)
        put(tile(x), blobs[x]);
    cache->flush();
    reopen();
    // The chain in block 1 lists the two tiles; its second entry is made to name the tile of the first.
    constexpr size_t FIRST_INDEX = MASTER + 10 + 4;
    std::string damaged = readFile(firstFile());
    damaged.replace(FIRST_INDEX + 6, 2, damaged.substr(FIRST_INDEX, 2));
    writeFile(firstFile(), damaged);
    // Either tile may come first in the chain, so the file decides which one the test expects to
    // find.
    const int listed = static_cast<uint8_t>(damaged[FIRST_INDEX]);
    ASSERT_LT(listed, 2);
    EXPECT_EQ(get(tile(listed)), blobs[listed]);
    // The tile table still leads to this chain, but the chain no longer lists the tile.
    EXPECT_FALSE(get(tile(1 - listed)));
}

TEST_F(CacheFormat, WhatIsNoCacheFileReadsAsAbsentAndIsRestartedByAWrite)
{
    const std::pair<std::string, const char*> cases[] = {
        {emptyMasterRecord().replace(0, 4, "JUNK"), "Cache file magic JUNK is wrong."},
        {emptyMasterRecord().replace(6, 1, "\2"), "File format version 2 is unsupported."},
        {emptyMasterRecord().substr(0, MASTER - 1), "WARN Failed to read master file record."},
    };
    for (const auto& [content, message] : cases) {
        const LogCapture log;
        writeFile(firstFile(), content);
        EXPECT_FALSE(get(tile(0)));
        EXPECT_TRUE(log.contains(message)) << log.text();
        // Reading leaves even such a file as it was; the write below is what replaces it.
        EXPECT_TRUE(readFile(firstFile()) == content);

        put(tile(0), blobOf(100, 1));
        reopen();
        EXPECT_EQ(get(tile(0)), blobOf(100, 1));
        reopen();
    }
}

namespace {

// The 64-bit FNV-1a hash. Without the cast, bytes from 0x80 on would be sign-extended where char
// is signed and give another digest.
uint64_t digestOf(const std::string& bytes)
{
    uint64_t digest = 14695981039346656037ULL;
    for (const char byte : bytes)
        digest = (digest ^ static_cast<uint8_t>(byte)) * 1099511628211ULL;
    return digest;
}

/// What the chains of a file look like: whether one has more than 169 tiles, and whether one's blocks lie apart.
struct Chains {
    // In a lead block without further blocks, the table of 169 tiles ends at byte 10 + 169 * 6 =
    // 1024.
    bool long_ = false;
    bool scattered = false;
    bool consecutive = false;
};

// Comes to a chain once for each table entry that names it; the flags are only ever set, so the
// repeats change nothing.
Chains chainsOf(const std::string& file)
{
    Chains chains;
    const auto number = [&](size_t at) {
        return static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8;
    };
    for (size_t index = 0; index < 16384; ++index) {
        const int lead = number(TILE_TABLE + 2 * index);
        if (lead == 0)
            continue;
        const size_t head = 65536 + (static_cast<size_t>(lead) - 1) * 32768;
        const int further = static_cast<uint8_t>(file[head + 7]);
        chains.long_ |= number(head + 8) > 169;
        // Compares each further block with the one before it, beginning with the lead block;
        // `previous` must take its number before `block` moves on.
        for (int block = 0, previous = lead; block < further; previous = number(head + 10 + 2 * block++)) {
            const bool follows = number(head + 10 + 2 * block) == previous + 1;
            chains.consecutive |= follows;
            chains.scattered |= !follows;
        }
    }
    return chains;
}

} // namespace

/// Files whose names sort otherwise than their layers, zooms, columns and rows.
constexpr std::tuple<int, int, int, int> SPREAD[] = {{1, 13, 0x11, 0}, {1, 13, 0x10, 0x10}, {1, 13, 0x01, 0x10},
                                                     {1, 13, 3, 2},    {2, 10, 0, 0},       {10, 10, 1, 0},
                                                     {1, 9, 0, 0},     {1, 13, 0x10, 0x11}};

// The digests are of files that earlier versions of the writer made from the same writes, which left the seal's four
// bytes zero: the layout is what other readers of these files rely on.
TEST_F(CacheFormat, ASequenceOfWritesLaysOutItsFilesExactlyAndReadsBackFromAnyOrder)
{
    config.writeBufferSize = 100000;
    reopen();
    // The digests depend on the order of the draws, so one more or one fewer changes them. The
    // standard fixes the numbers of mt19937 but not those of its distributions, hence the plain
    // remainder.
    std::mt19937 random(17);
    const auto below = [&](uint32_t bound) { return static_cast<int>(random() % bound); };
    const auto sizeOf = [&]() -> size_t {
        switch (below(5)) {
        case 0:
            return 20 + below(180);
        case 1:
            return 1000 + below(11000);
        case 2:
            return 30000 + below(45000);
        default:
            return 4000 + below(5000);
        }
    };
    std::map<std::pair<int, int>, Blob> stored;
    for (int round = 0; round < 40; ++round) {
        Orvik::Manager::DiskTileWriteRequests batch;
        std::set<std::pair<int, int>> named;
        // Without these rounds a file would have 48 * 3 = 144 places for tiles at most, too few
        // for a chain of more than 169.
        const bool tiny = round % 7 == 3;
        for (int i = 0; i < (tiny ? 400 : 25); ++i) {
            const std::pair<int, int> at =
                tiny ? std::pair(below(128), 20 + below(4)) : std::pair(below(48) + 128 * below(2), below(3));
            const Blob blob = blobOf(tiny ? 20 + below(120) : sizeOf(), random());
            batch.push_back(writeRequest(tile(at.first, at.second), blob));
            // Of a tile named twice in one call, the first is stored.
            if (named.insert(at).second)
                stored[at] = blob;
        }
        cache->writeTiles(batch);
        // Calls that reach more files than stay open: which of them are closed, and so when their pending tiles are
        // written, follows the order of the files' names.
        std::vector<vboost::shared_ptr<Orvik::Manager::InternalTileRequest>> reads;
        Orvik::Manager::DiskTileWriteRequests spread;
        for (int i = 0; i < 8; ++i) {
            const auto& [layer, zoom, column, row] = SPREAD[below(std::size(SPREAD))];
            const Orvik::TileID id{.x = column * 128 + below(4), .y = row * 128, .zoom = zoom, .layer = layer};
            if (round % 3 == 1)
                reads.push_back(readRequest(id));
            else
                spread.push_back(writeRequest(id, blobOf(sizeOf(), random())));
        }
        if (reads.empty())
            cache->writeTiles(spread);
        else
            cache->readTiles(reads);
        if (round % 5 == 4)
            cache->flush();
        if (round % 11 == 10)
            reopen();
    }
    cache.reset();

    std::map<std::string, uint64_t> digests;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path() / "c")) {
        if (!entry.is_regular_file())
            continue;
        const std::string bytes = readFile(entry.path());
        // The digests leave the seal out, so it is checked by itself.
        EXPECT_TRUE(bytes == sealed(bytes)) << entry.path();
        digests[relative(entry.path(), folder.path()).string()] = digestOf(unsealed(bytes));
    }
    const std::map<std::string, uint64_t> expected = {
        {"c/1/10/000", 9235343091725557566u},     {"c/1/10/002", 8807103651831481176u},
        {"c/1/13/00/082", 9969477729558524532u},  {"c/1/13/00/112", 11985446181365428828u},
        {"c/1/13/00/802", 11525708651501626591u}, {"c/1/13/00/880", 17269620702193276001u},
        {"c/1/13/00/881", 16911197476512010147u}, {"c/1/9/000", 9954956553197895733u},
        {"c/10/10/002", 17106772279563775529u},   {"c/2/10/000", 1578696634377457220u}};
    EXPECT_EQ(digests, expected);
    const std::string first = readFile(firstFile());
    const Chains chains = chainsOf(first);
    // Makes sure that the workload still produces the kinds of chains that the digests and the
    // reads below are meant to cover.
    EXPECT_TRUE(chains.long_ && chains.scattered && chains.consecutive);

    std::vector<std::pair<int, int>> order;
    for (const auto& [at, blob] : stored)
        order.push_back(at);
    // In the order of x and y, then backwards, then shuffled. The shuffle may differ between
    // libraries, which does no harm once the files are written.
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1)
            std::reverse(order.begin(), order.end());
        if (pass == 2)
            std::shuffle(order.begin(), order.end(), random);
        reopen();
        for (size_t start = 0; start < order.size(); start += 3) {
            std::vector<vboost::shared_ptr<Orvik::Manager::InternalTileRequest>> requests;
            for (size_t i = start; i < std::min(start + 3, order.size()); ++i)
                requests.push_back(readRequest(tile(order[i].first, order[i].second)));
            // Never stored, as the batches keep to rows 0 to 2 and 20 to 23; an absent tile must
            // not disturb the others of its call.
            requests.push_back(readRequest(tile(100, 100)));
            cache->readTiles(requests);
            for (size_t i = 0; i + 1 < requests.size(); ++i) {
                const auto& result = requests[i]->result;
                ASSERT_TRUE(result && std::ranges::equal(result->bytes(), stored[order[start + i]]))
                    << pass << " " << order[start + i].first << "," << order[start + i].second;
            }
            EXPECT_EQ(requests.back()->status, Orvik::Manager::TileStatus::NOT_FOUND);
        }
    }
    EXPECT_TRUE(readFile(firstFile()) == first);
}
