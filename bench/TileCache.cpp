#include "bench/Ratio.h"
#include "common/src/tiles/disk/AbstractDiskTileStorage.h"
#include "common/src/tiles/disk/DiskTileStorageFile.h"
#include "pal/fs/RootFileSystem.h"
#include "tests/common/src/tiles/disk/Blobs.h"
#include "tests/common/src/tiles/disk/ObservedFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <stdexcept>

// The block-chain cache writing and reading a screenful of tiles after another, against the least that keeps the same
// bytes: one flat file written once with the same fsync points, and read back with one positioned read for each batch
// that the cache is asked for. Beside them, a tuned SQLite and a directory of a file a tile. Another line reads the
// tiles in a shuffled order, the same for the engine and the flat file, where neither the read-ahead nor the chains
// kept in memory can serve; it only compares, since the format reads a tile with its whole chain. All read from a warm
// page cache. Reading is timed in processor time. A reading line also gives the best and the median time of a tile, and
// says what its floor does.

namespace {

namespace fs = std::filesystem;
using namespace Orvik::Manager;
using Operation = Testing::ObservedFileSystem::Operation;

/// The tiles of one cache file make a square of this side.
constexpr int SIDE = 128;
constexpr int ZOOM = 15;
constexpr size_t TILE_BYTES = 8192;
constexpr int VIEW_COLUMNS = 4;
constexpr int VIEW_ROWS = 8;
constexpr size_t BATCH = 3;

void require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

/// The tiles of some files side by side, screen by screen, and on each screen by their distance from its middle, as the
/// map asks for them.
std::vector<Orvik::TileID> viewOrder(int files)
{
    std::vector<std::pair<int, int>> view;
    for (int i = 0; i < VIEW_COLUMNS * VIEW_ROWS; ++i)
        view.emplace_back(i % VIEW_COLUMNS, i / VIEW_COLUMNS);
    const auto distance = [](std::pair<int, int> at) {
        return std::hypot(at.first - VIEW_COLUMNS / 2, at.second - VIEW_ROWS / 2);
    };
    std::stable_sort(view.begin(), view.end(), [&](auto a, auto b) { return distance(a) < distance(b); });

    std::vector<Orvik::TileID> tiles;
    for (int top = 0; top < SIDE; top += VIEW_ROWS) {
        for (int left = 0; left < SIDE * files; left += VIEW_COLUMNS) {
            for (const auto& [x, y] : view)
                tiles.push_back({.x = left + x, .y = top + y, .zoom = ZOOM, .layer = Orvik::TL_MAP});
        }
    }
    return tiles;
}

/// Files that the cache keeps open between calls: its default unless a reading is told otherwise.
const size_t DEFAULT_OPEN_FILES = Disk::Core::DiskTileStorageConfig{}.maxOpenFiles;

auto openCache(const std::string& name, size_t openFiles = DEFAULT_OPEN_FILES)
{
    return Disk::Core::DiskTileStorageFactory::createStorage({.maxOpenFiles = openFiles, .rootPath = "/data/" + name});
}

/// In batches, as the tile pipeline hands them over. Calls `afterBatch` after each, and once more after closing.
template <class AfterBatch>
void writeCache(const std::string& name, const DiskTileWriteRequests& tiles, AfterBatch&& afterBatch,
                size_t openFiles = DEFAULT_OPEN_FILES)
{
    {
        const auto cache = openCache(name, openFiles);
        for (auto first = tiles.begin(); first != tiles.end();) {
            const auto last = first + std::min<ptrdiff_t>(BATCH, tiles.end() - first);
            cache->writeTiles({first, last});
            first = last;
            afterBatch();
        }
    }
    afterBatch();
}

/// Timed, a read checks only the size of each tile; once, untimed, every byte.
enum class Check { SIZES, BYTES };

/// What a floor reads a tile into: memory of the tile's own, as the engine hands out, which the read fills without its
/// being cleared first.
using TileBuffer = std::unique_ptr<uint8_t[]>;

TileBuffer tileBuffer(size_t size)
{
    return std::make_unique_for_overwrite<uint8_t[]>(size);
}

void readCache(Disk::Core::AbstractDiskTileStorage& cache, const DiskTileWriteRequests& tiles,
               Check check = Check::SIZES)
{
    InternalTileRequests batch;
    for (size_t first = 0; first < tiles.size(); first += BATCH, batch.clear()) {
        for (size_t i = first; i < std::min(first + BATCH, tiles.size()); ++i)
            batch.push_back(Testing::readRequest(tiles[i]->id));
        cache.readTiles(batch);
        for (size_t i = 0; i < batch.size(); ++i) {
            const auto& found = batch[i]->result;
            require(found && found->bytes().size() == TILE_BYTES, "a tile is missing");
            require(check == Check::SIZES || std::ranges::equal(found->bytes(), tiles[first + i]->result->bytes()),
                    "a tile came back changed");
        }
    }
}

void appendTile(int file, const InternalLoadingResult& tile)
{
    require(write(file, tile.rawBytes(), tile.rawLength()) == tile.rawLength(), "write failed");
}

/// The same bytes that the engine wrote, in one file, and an fsync wherever the engine had one.
void writeFlat(const fs::path& path, const DiskTileWriteRequests& tiles, const std::vector<int>& flushesAfterBatch)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(file >= 0, "no flat file");
    int flushed = 0;
    for (size_t batch = 0; batch < flushesAfterBatch.size(); ++batch) {
        for (size_t i = batch * BATCH; i < std::min((batch + 1) * BATCH, tiles.size()); ++i)
            appendTile(file, *tiles[i]->result);
        for (; flushed < flushesAfterBatch[batch]; ++flushed)
            fsync(file);
    }
    close(file);
}

/// Where each tile that is read lies in the flat file, in the order of reading: the places of a batch's tiles.
using Places = std::vector<size_t>;

/// Calls `forRun(first, count, tiles)` for each run of a batch's places that follow each other: one call reads a run.
template <class ForRun>
void eachRun(const Places& places, ForRun&& forRun)
{
    for (size_t first = 0; first < places.size(); first += BATCH) {
        const size_t end = std::min(first + BATCH, places.size());
        for (size_t run = first, next = first + 1; run < end; run = next++) {
            while (next < end && places[next] == places[next - 1] + 1)
                ++next;
            forRun(places[run], next - run);
        }
    }
}

/// Each tile into memory of its own; one call for each run of a batch's tiles that lie side by side.
void readFlat(const fs::path& path, const Places& places)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::array<TileBuffer, BATCH> batch;
    std::array<iovec, BATCH> pieces{};
    eachRun(places, [&](size_t first, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            batch[i] = tileBuffer(TILE_BYTES);
            pieces[i] = {.iov_base = batch[i].get(), .iov_len = TILE_BYTES};
        }
        require(preadv(file, pieces.data(), static_cast<int>(count), static_cast<off_t>(first * TILE_BYTES)) ==
                    static_cast<ssize_t>(count * TILE_BYTES),
                "short read");
        benchmark::DoNotOptimize(pieces.data());
    });
    close(file);
}

/// The reads that the flat file takes.
size_t callsOf(const Places& places)
{
    size_t calls = 0;
    eachRun(places, [&](size_t, size_t) { ++calls; });
    return calls;
}

fs::path fileOf(const fs::path& folder, const Orvik::TileID& id)
{
    return folder / std::to_string(id.x) / std::to_string(id.y);
}

void writeFiles(const fs::path& folder, const DiskTileWriteRequests& tiles)
{
    for (const auto& tile : tiles) {
        const fs::path path = fileOf(folder, tile->id);
        fs::create_directories(path.parent_path());
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        require(write(file, tile->result->rawBytes(), tile->result->rawLength()) ==
                    static_cast<ssize_t>(tile->result->rawLength()),
                "write failed");
        close(file);
    }
}

void readFiles(const fs::path& folder, const DiskTileWriteRequests& tiles)
{
    for (const auto& tile : tiles) {
        const int file = open(fileOf(folder, tile->id).c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        require(file >= 0 && fstat(file, &status) == 0, "a file is missing");
        const TileBuffer bytes = tileBuffer(static_cast<size_t>(status.st_size));
        require(read(file, bytes.get(), static_cast<size_t>(status.st_size)) == status.st_size, "short read");
        benchmark::DoNotOptimize(bytes.get());
        close(file);
    }
}

/// The two ways in which one keeps SQLite's reads of a database in memory.
enum class Tuning { MEMORY_MAP, PAGE_CACHE };

std::string nameOf(Tuning tuning)
{
    return tuning == Tuning::MEMORY_MAP ? "memory map" : "page cache";
}

/// SQLite as a tile store is best set up: one integer key and pages of 64 KiB, in a database written afresh for the
/// tuning that reads it. A tile is read through the blob interface, which copies it once, from its page into the
/// tile's own memory; a query's column would first copy it into a buffer of SQLite's, and how fast the second copy
/// went would depend on where the two buffers happened to lie.
class Database {
public:
    Database(const fs::path& path, const DiskTileWriteRequests& tiles, Tuning tuning)
    {
        fs::remove(path);
        {
            const Connection writer(path);
            writer.run("PRAGMA page_size = 65536; PRAGMA journal_mode = OFF");
            writer.run("CREATE TABLE tiles (place INTEGER PRIMARY KEY, data BLOB); BEGIN");
            const Statement insert = writer.prepare("INSERT INTO tiles VALUES (?, ?)");
            for (const auto& tile : tiles) {
                sqlite3_reset(insert.get());
                sqlite3_bind_int64(insert.get(), 1, keyOf(tile->id));
                sqlite3_bind_blob(insert.get(), 2, tile->result->rawBytes(), tile->result->rawLength(), SQLITE_STATIC);
                require(sqlite3_step(insert.get()) == SQLITE_DONE, "insert failed");
            }
            writer.run("COMMIT");
        }
        reader_.emplace(path);
        if (tuning == Tuning::MEMORY_MAP) {
            const auto size = static_cast<int64_t>(fs::file_size(path));
            require(reader_->number(("PRAGMA mmap_size = " + std::to_string(size)).c_str()) >= size,
                    "SQLite cannot map the whole database");
        } else {
            reader_->run("PRAGMA mmap_size = 0");
            const int64_t pages = reader_->number("PRAGMA page_count");
            reader_->run(("PRAGMA cache_size = " + std::to_string(pages)).c_str());
        }
    }

    void read(const DiskTileWriteRequests& tiles, Check check = Check::SIZES)
    {
        // One transaction, or SQLite would lock the file again for each tile.
        reader_->run("BEGIN");
        Blob blob(nullptr, sqlite3_blob_close);
        for (const auto& tile : tiles) {
            require(moveTo(blob, keyOf(tile->id)), "a row is missing");
            const auto size = static_cast<size_t>(sqlite3_blob_bytes(blob.get()));
            require(size == TILE_BYTES, "a tile is missing");
            const TileBuffer bytes = tileBuffer(size);
            require(sqlite3_blob_read(blob.get(), bytes.get(), static_cast<int>(size), 0) == SQLITE_OK,
                    "a read failed");
            benchmark::DoNotOptimize(bytes.get());
            require(check == Check::SIZES || std::ranges::equal(std::span(bytes.get(), size), tile->result->bytes()),
                    "a tile came back changed");
        }
        blob.reset();
        reader_->run("COMMIT");
    }

private:
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
    using Blob = std::unique_ptr<sqlite3_blob, decltype(&sqlite3_blob_close)>;

    class Connection {
    public:
        explicit Connection(const fs::path& path)
        {
            require(sqlite3_open(path.c_str(), &database_) == SQLITE_OK, "no database");
        }

        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { sqlite3_close(database_); }

        [[nodiscard]] sqlite3* get() const { return database_; }

        void run(const char* sql) const
        {
            require(sqlite3_exec(database_, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
        }

        [[nodiscard]] Statement prepare(const char* sql) const
        {
            sqlite3_stmt* statement = nullptr;
            require(sqlite3_prepare_v2(database_, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
            return {statement, sqlite3_finalize};
        }

        /// The one number that a statement gives.
        [[nodiscard]] int64_t number(const char* sql) const
        {
            const Statement statement = prepare(sql);
            require(sqlite3_step(statement.get()) == SQLITE_ROW, sql);
            return sqlite3_column_int64(statement.get(), 0);
        }

    private:
        sqlite3* database_ = nullptr;
    };

    static int64_t keyOf(const Orvik::TileID& id) { return int64_t{id.zoom} << 48 | int64_t{id.x} << 24 | id.y; }

    /// Points the handle at the row of that key; the first time, it opens it.
    bool moveTo(Blob& blob, int64_t key) const
    {
        if (blob)
            return sqlite3_blob_reopen(blob.get(), key) == SQLITE_OK;
        sqlite3_blob* opened = nullptr;
        const int status = sqlite3_blob_open(reader_->get(), "main", "tiles", "data", key, 0, &opened);
        blob.reset(opened);
        return status == SQLITE_OK;
    }

    std::optional<Connection> reader_;
};

struct Written {
    DiskTileWriteRequests tiles;
    /// How many times the engine had flushed when it had taken each batch, and after closing.
    std::vector<int> flushesAfterBatch;
};

/// The order in which a line reads the tiles back.
struct Reading {
    DiskTileWriteRequests tiles;
    Places places;
};

/// As written, or shuffled by a fixed seed.
Reading readingOf(const Written& written, bool shuffled)
{
    Reading reading;
    reading.places.resize(written.tiles.size());
    std::iota(reading.places.begin(), reading.places.end(), size_t{0});
    if (shuffled)
        std::shuffle(reading.places.begin(), reading.places.end(), std::mt19937(20240611));
    for (const size_t place : reading.places)
        reading.tiles.push_back(written.tiles[place]);
    return reading;
}

/// The engine's first writing of the tiles into the cache "first", watched; and a check that it reads them all back.
Written writeWatched(const fs::path& folder, int files, size_t openFiles)
{
    Written written;
    for (const Orvik::TileID& id : viewOrder(files)) {
        const auto seed = static_cast<uint32_t>(written.tiles.size());
        written.tiles.push_back(Testing::writeRequest(id, Testing::blobOf(TILE_BYTES, seed)));
    }
    int flushes = 0;
    const auto recorder = std::make_shared<Testing::ObservedFileSystem>(folder.string());
    recorder->allow = [&](Operation operation, int64_t, size_t) {
        flushes += operation == Operation::FLUSH;
        return true;
    };
    rootFs().rfsMount(PALMountPoint::DATA, recorder);
    writeCache(
        "first", written.tiles, [&] { written.flushesAfterBatch.push_back(flushes); }, openFiles);
    rootFs().rfsMount(PALMountPoint::DATA, std::make_shared<POSIXFileSystem>(folder.string()));
    readCache(*openCache("first"), written.tiles, Check::BYTES);
    return written;
}

/// The chains of the cache files, and the engine's reads of them told apart by their places, which the file's format
/// sets: a file's index is its first 64 KiB, and a block's first bytes are the tables of the chain that it leads.
class ChainReads {
public:
    explicit ChainReads(const fs::path& folder) : folder_(folder) {}

    void operator()(const std::string& path, int64_t offset, size_t size)
    {
        File& file = fileAt(path);
        if (offset < static_cast<int64_t>(Disk::Core::MasterFileRecord::SIZE)) {
            // Opened again: what it knew of the chains went with the file that was closed.
            file.tablesReadAhead.clear();
            file.behindLast = Disk::Core::NO_BLOCK;
            return;
        }
        const auto [block, within] = placeOf(offset);
        if (within == 0 && size == Disk::Core::CHAIN_HEAD_BYTES) {
            file.tablesReadAhead.erase(block);
            return;
        }
        // A read that begins in a block goes on from the tables just read; one that begins a block that leads no chain
        // goes on with a chain whose blocks do not follow each other.
        const bool goesOn = within == 0 && !file.leads.contains(block);
        if (goesOn)
            ++goneOn_;
        else if (within != 0)
            ++afterTables_;
        else if (file.tablesReadAhead.contains(block))
            ++fromReadAhead_;
        else
            ++kept_;
        behindLast_ += !goesOn && block == file.behindLast;
        // A read that ends at the tables of the block behind the chain has read them ahead.
        const auto [last, end] = placeOf(offset + static_cast<int64_t>(size));
        if (end == Disk::Core::CHAIN_HEAD_BYTES)
            file.tablesReadAhead.insert(last);
        file.behindLast =
            end == 0 || end == Disk::Core::CHAIN_HEAD_BYTES ? last : static_cast<Disk::Core::BlockNumber>(last + 1);
    }

    /// Chains read, their tiles in the files, and where the tables of the chains read came from: two lines.
    [[nodiscard]] std::string summary() const
    {
        size_t tiles = 0;
        size_t chains = 0;
        for (const auto& [path, file] : files_) {
            tiles += file.tiles;
            chains += file.leads.size();
        }
        const auto share = [&](size_t part) {
            return 100.0 * static_cast<double>(part) / static_cast<double>(reads());
        };
        return Text::format("chains: %.2f tiles each, read %zu times, %.0f %% of them from the block behind the chain "
                            "read before",
                            static_cast<double>(tiles) / static_cast<double>(chains), reads(), share(behindLast_)) +
               (goneOn_ > 0 ? Text::format(" (and %zu more reads for chains whose blocks lie apart)", goneOn_) : "") +
               Text::format("\ntables of the chains read: read first for %.0f %%, read ahead with the chain before for "
                            "%.0f %%, kept from an earlier read for %.0f %%",
                            share(afterTables_), share(fromReadAhead_), share(kept_));
    }

    [[nodiscard]] size_t reads() const { return afterTables_ + fromReadAhead_ + kept_; }

private:
    struct File {
        std::set<Disk::Core::BlockNumber> leads;
        size_t tiles = 0;
        Disk::Core::BlockNumber behindLast = Disk::Core::NO_BLOCK;
        /// The blocks whose tables a read brought ahead, since the file was opened.
        std::set<Disk::Core::BlockNumber> tablesReadAhead;
    };

    struct Place {
        Disk::Core::BlockNumber block;
        size_t within;
    };

    static Place placeOf(int64_t offset)
    {
        const auto inBlocks = static_cast<size_t>(offset) - Disk::Core::MasterFileRecord::SIZE;
        return {.block = static_cast<Disk::Core::BlockNumber>(inBlocks / Disk::Core::BLOCK_SIZE + 1),
                .within = inBlocks % Disk::Core::BLOCK_SIZE};
    }

    /// The file's chains are found in its index the first time that it is read.
    File& fileAt(const std::string& path)
    {
        const auto [known, isNew] = files_.try_emplace(path);
        if (isNew) {
            Disk::Core::MasterFileRecord index;
            std::ifstream stored(folder_ / fs::path(path).relative_path(), std::ios::binary);
            const std::span<uint8_t> image = index.data();
            require(bool(stored.read(reinterpret_cast<char*>(image.data()), std::ssize(image))), "no index");
            for (size_t tile = 0; tile < Disk::Core::TILES_PER_FILE; ++tile) {
                const auto lead = index.blockNumberForTile(static_cast<Disk::Core::TileIndex>(tile));
                if (lead != Disk::Core::NO_BLOCK) {
                    known->second.leads.insert(lead);
                    ++known->second.tiles;
                }
            }
        }
        return known->second;
    }

    fs::path folder_;
    std::map<std::string, File> files_;
    size_t afterTables_ = 0;
    size_t fromReadAhead_ = 0;
    size_t kept_ = 0;
    size_t goneOn_ = 0;
    size_t behindLast_ = 0;
};

/// What the engine asks of the files for a tile when it reads them all once, watched: bytes and calls, how often it
/// opens a file, and how it comes by the tables of the chains that it reads.
std::string readTraffic(const fs::path& folder, const Reading& reading, size_t openFiles)
{
    size_t bytes = 0;
    size_t calls = 0;
    size_t openings = 0;
    ChainReads chains(folder);
    const auto watcher = std::make_shared<Testing::ObservedFileSystem>(folder.string());
    watcher->allow = [&](Operation operation, int64_t, size_t size) {
        if (operation == Operation::READ) {
            bytes += size;
            ++calls;
        }
        openings += operation == Operation::OPEN;
        return true;
    };
    watcher->onRead = std::ref(chains);
    rootFs().rfsMount(PALMountPoint::DATA, watcher);
    readCache(*openCache("first", openFiles), reading.tiles);
    rootFs().rfsMount(PALMountPoint::DATA, std::make_shared<POSIXFileSystem>(folder.string()));
    const auto tiles = static_cast<double>(reading.tiles.size());
    const size_t files = reading.tiles.size() / (SIDE * SIDE);
    return Text::format("engine: %.0f bytes in %.3f calls a tile, %.2f tiles a chain read; files: %zu, at most %zu "
                        "open at once, openings: %zu\n",
                        static_cast<double>(bytes) / tiles, static_cast<double>(calls) / tiles,
                        tiles / static_cast<double>(chains.reads()), files, std::min(files, openFiles), openings) +
           chains.summary();
}

void measureWriting(const char* name, const fs::path& folder, const Written& written, int rounds)
{
    const auto tidy = [&] {
        fs::remove_all(folder / "again");
        fs::remove(folder / "flat");
    };
    const double ratio =
        Bench::ratioOf([&] { writeCache("again", written.tiles, [] {}); },
                       [&] { writeFlat(folder / "flat", written.tiles, written.flushesAfterBatch); }, rounds, tidy);
    Bench::report(name, ratio, 1.5);
}

/// The one cache file under a folder.
fs::path onlyFileUnder(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    require(files.size() == 1, "the cache is not one file");
    return files.front();
}

/// Whether the file's blocks are all in use and lie side by side from block 1, so that a write only adds blocks behind
/// them and changes the index: putting back the index and the length puts back the file.
bool isPackedFromTheStart(const std::string& record, uint64_t fileSize)
{
    constexpr size_t MASTER = Disk::Core::MasterFileRecord::SIZE;
    constexpr size_t BITMAP = 16;
    const size_t blocks = (fileSize - MASTER) / Disk::Core::BLOCK_SIZE;
    for (size_t block = 1; block <= Disk::Core::LAST_BLOCK; ++block) {
        const bool used = (static_cast<uint8_t>(record[BITMAP + (block - 1) / 8]) & 0x80U >> (block - 1) % 8) != 0;
        if (used != (block <= blocks))
            return false;
    }
    return true;
}

/// The 4 KiB pages of the index at the head of a file in this format that a batch written to a packed file must change
/// at the least: the one that holds the bit of the block behind the file's last, and those that hold the tiles'
/// entries in the tile table. Taken from the format, not from what the engine writes.
std::set<off_t> indexPagesChangedBy(const DiskTileWriteRequests& batch, uint64_t packedFileSize)
{
    constexpr off_t PAGE = 4096;
    constexpr off_t BITMAP = 16;
    constexpr off_t TILE_TABLE = 32768;
    constexpr int SIDE_MASK = (1 << Disk::Core::FILE_SIDE_BITS) - 1;
    const auto blocks =
        static_cast<off_t>((packedFileSize - Disk::Core::MasterFileRecord::SIZE) / Disk::Core::BLOCK_SIZE);
    std::set<off_t> pages{(BITMAP + blocks / 8) / PAGE * PAGE};
    for (const auto& tile : batch) {
        const off_t index = (tile->id.x & SIDE_MASK) | (tile->id.y & SIDE_MASK) << Disk::Core::FILE_SIDE_BITS;
        pages.insert((TILE_TABLE + 2 * index) / PAGE * PAGE);
    }
    return pages;
}

/// The first write after a file of many chains is opened again, as each start of the application makes it: a
/// storage opens the file, takes a batch of tiles that it does not hold yet and closes it. The floor appends their
/// bytes to a flat file that has an index of the same size at its head, writes in place the pages of that index that
/// the format has any writer change for the batch, and syncs as often as the engine did. Beside it, a comparison
/// against appending alone shows what keeping the index in place at the head of the file costs.
void measureWritingAfterReopening(const fs::path& folder, const Written& written, int rounds)
{
    const DiskTileWriteRequests held(written.tiles.begin(), written.tiles.end() - BATCH);
    const DiskTileWriteRequests batch(written.tiles.end() - BATCH, written.tiles.end());
    writeCache("reopened", held, [] {});
    const fs::path cacheFile = onlyFileUnder(folder / "reopened");
    const std::string record = Testing::readFile(cacheFile).substr(0, Disk::Core::MasterFileRecord::SIZE);
    const uint64_t cacheSize = fs::file_size(cacheFile);
    require(isPackedFromTheStart(record, cacheSize), "the file has free blocks");
    const fs::path flat = folder / "flat-reopened";
    {
        const int file = open(flat.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::string index(Disk::Core::MasterFileRecord::SIZE, '\0');
        require(write(file, index.data(), index.size()) == std::ssize(index), "the flat file cannot be written");
        for (const auto& tile : held)
            appendTile(file, *tile->result);
        require(fsync(file) == 0, "the flat file cannot be synced");
        close(file);
    }
    const uint64_t flatSize = fs::file_size(flat);
    const std::set<off_t> indexPages = indexPagesChangedBy(batch, cacheSize);

    const auto putBack = [&] {
        const int cache = open(cacheFile.c_str(), O_WRONLY | O_CLOEXEC);
        require(cache >= 0 && pwrite(cache, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size()) &&
                    ftruncate(cache, static_cast<off_t>(cacheSize)) == 0 && fsync(cache) == 0,
                "the cache file cannot be put back");
        close(cache);
        require(truncate(flat.c_str(), static_cast<off_t>(flatSize)) == 0, "the flat file cannot be put back");
    };
    int flushes = 0;
    size_t blockReads = 0;
    const auto recorder = std::make_shared<Testing::ObservedFileSystem>(folder.string());
    recorder->allow = [&](Operation operation, int64_t offset, size_t) {
        flushes += operation == Operation::FLUSH;
        blockReads += operation == Operation::READ && offset >= static_cast<int64_t>(record.size());
        return true;
    };
    rootFs().rfsMount(PALMountPoint::DATA, recorder);
    openCache("reopened")->writeTiles(batch);
    rootFs().rfsMount(PALMountPoint::DATA, std::make_shared<POSIXFileSystem>(folder.string()));
    putBack();

    const auto appendBatch = [&](bool withIndex) {
        const int file = open(flat.c_str(), O_WRONLY | O_CLOEXEC);
        require(lseek(file, 0, SEEK_END) >= 0, "the flat file cannot be appended to");
        for (const auto& tile : batch)
            appendTile(file, *tile->result);
        const std::array<char, 4096> page{1};
        for (const off_t offset : withIndex ? indexPages : std::set<off_t>{})
            require(pwrite(file, page.data(), page.size(), offset) == std::ssize(page), "the index cannot be written");
        for (int flushed = 0; flushed < std::max(flushes, 1); ++flushed)
            fsync(file);
        close(file);
    };
    const auto writeToCache = [&] { openCache("reopened")->writeTiles(batch); };
    const Bench::Turns turns = Bench::turnsOf(
        writeToCache, [&] { appendBatch(true); }, rounds, putBack);
    Bench::report("cache-write-reopened", turns.ratio(), 1.5,
                  Text::format("a file of %zu tiles opened again, %zu tiles written and the file closed, best of %d: "
                               "engine %.2f ms, floor %.2f ms\n"
                               "the engine read from its blocks %zu times and synced %d %s; the floor appends, writes "
                               "%zu pages of its index in place and syncs as often",
                               held.size(), batch.size(), rounds, turns.engine.best * 1e3, turns.floor.best * 1e3,
                               blockReads, flushes, flushes == 1 ? "time" : "times", indexPages.size()));
    const Bench::Turns appending = Bench::turnsOf(
        writeToCache, [&] { appendBatch(false); }, rounds, putBack);
    Bench::compare("cache-write-reopened-append", appending.ratio(),
                   Text::format("the same against appending the tiles and syncing alone, best of %d: engine %.2f ms, "
                                "peer %.2f ms",
                                rounds, appending.engine.best * 1e3, appending.floor.best * 1e3));
}

/// Microseconds of processor time a tile, the best and the median.
std::string perTile(const Bench::Spread& spread, size_t tiles)
{
    const double scale = 1e6 / static_cast<double>(tiles);
    return Text::format("%.2f/%.2f", spread.best * scale, spread.median * scale);
}

/// The ratio is the greater of the median of the rounds' ratios and the ratio of the best times; both follow, and the
/// times of a tile, and what the floor does. Without a target the line is a comparison.
void reportReading(const std::string& name, const Bench::Turns& turns, std::optional<double> target, size_t tiles,
                   const std::string& floorTimes, const std::string& more)
{
    const std::string detail =
        Text::format("over %zu rounds: median of the rounds' ratios %s, ratio of the best times %s\n",
                     turns.ratios.size(), Bench::ratioText(turns.pairedRatio()).c_str(),
                     Bench::ratioText(turns.ratio()).c_str()) +
        "processor µs a tile, best/median: engine " + perTile(turns.engine, tiles) + ", " + floorTimes + "\n" + more;
    if (target)
        Bench::report(name, turns.worseRatio(), *target, detail);
    else
        Bench::compare(name, turns.worseRatio(), detail);
}

/// A copy of this process that runs a round of some work whenever it is told to. It starts from the state that writing
/// the tiles left, whatever ran since: how fast a tile is copied depends on where the heap happens to put the copy and
/// its source, so the engine and each floor get a heap of their own, which nothing else changes.
class Apart {
public:
    /// `prepare` runs in the copy, once, and gives what a round does there.
    template <class Prepare>
    explicit Apart(Prepare&& prepare)
    {
        int orders[2];
        int answers[2];
        require(pipe(orders) == 0 && pipe(answers) == 0, "no pipe");
        std::fflush(stdout);
        child_ = fork();
        require(child_ >= 0, "no process");
        if (child_ == 0) {
            close(orders[1]);
            close(answers[0]);
            serve(orders[0], answers[1], prepare);
        }
        close(orders[0]);
        close(answers[1]);
        orders_ = orders[1];
        answers_ = answers[0];
        require(answered(), "a measurement could not begin");
    }

    Apart(const Apart&) = delete;
    Apart& operator=(const Apart&) = delete;

    /// A copy made later holds this one's pipe too: destroy them in the reverse order of making them.
    ~Apart()
    {
        close(orders_);
        close(answers_);
        waitpid(child_, nullptr, 0);
    }

    /// The processor time that the round took there, in all its threads, in seconds: what a busy machine gives to
    /// other processes meanwhile is not counted, and the time in the kernel is.
    double operator()()
    {
        const char order = 1;
        double seconds = 0;
        require(write(orders_, &order, 1) == 1 && read(answers_, &seconds, sizeof seconds) == sizeof seconds,
                "a measurement failed");
        return seconds;
    }

private:
    template <class Prepare>
    [[noreturn]] static void serve(int orders, int answers, Prepare& prepare)
    {
        try {
            auto round = prepare();
            const char ready = 1;
            if (write(answers, &ready, 1) == 1) {
                for (char order = 0; read(orders, &order, 1) == 1;) {
                    const double seconds = Bench::secondsOf(round, Bench::Clock::PROCESS_CPU);
                    if (write(answers, &seconds, sizeof seconds) != sizeof seconds)
                        break;
                }
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        // Without destructors, which would remove the parent's files.
        _exit(0);
    }

    bool answered() const
    {
        char done = 0;
        return read(answers_, &done, 1) == 1;
    }

    pid_t child_;
    int orders_;
    int answers_;
};

/// The engine reads the tiles in turns with a floor, which `prepare` makes, each in a copy of this process.
template <class Prepare>
Bench::Turns engineAgainst(const DiskTileWriteRequests& tiles, size_t openFiles, int rounds, Prepare&& prepare)
{
    Apart floor(prepare);
    Apart engine([&] {
        std::shared_ptr cache = openCache("first", openFiles);
        return [&, cache] { readCache(*cache, tiles); };
    });
    return Bench::turnsOfTimed(engine, floor, rounds);
}

/// How a reading is measured.
struct Reader {
    /// The floors that it is measured against: all, or those whose names were given.
    std::vector<std::string_view> floors;
    size_t openFiles = DEFAULT_OPEN_FILES;
    /// While the files are written.
    size_t writtenOpenFiles = DEFAULT_OPEN_FILES;
    int rounds = 0;

    [[nodiscard]] bool against(std::string_view floor) const
    {
        return floors.empty() || std::find(floors.begin(), floors.end(), floor) != floors.end();
    }

    /// "-write-open10" and "-open10" where the cache keeps another number of files open than its default.
    [[nodiscard]] std::string suffix() const
    {
        return (writtenOpenFiles == DEFAULT_OPEN_FILES ? "" : "-write-open" + std::to_string(writtenOpenFiles)) +
               (openFiles == DEFAULT_OPEN_FILES ? "" : "-open" + std::to_string(openFiles));
    }
};

void measureAgainstPread(const std::string& tenfold, const fs::path& folder, const Written& written,
                         const Reader& reader, bool shuffled)
{
    const Reading reading = readingOf(written, shuffled);
    const size_t tiles = reading.tiles.size();
    const Bench::Turns flat = engineAgainst(reading.tiles, reader.openFiles, reader.rounds, [&] {
        writeFlat(folder / "flat", written.tiles, written.flushesAfterBatch);
        return [&] { readFlat(folder / "flat", reading.places); };
    });
    fs::remove(folder / "flat");
    const std::string floor = shuffled ? "floor: the same shuffled order from one flat file in the order written, a "
                                         "preadv for each run of a batch's tiles that lie side by side"
                                       : "floor: one flat file in the order written, a preadv for each batch of three";
    // The file's format has a tile read with its whole chain, which the map's order of asking repays and a shuffled
    // order does not: no reader of the format comes near the flat file there, so that line only compares.
    const std::string whyNoTarget = shuffled ? "no target: a tile is read with the rest of its chain, as the file's "
                                               "format has it, and in this order the chain's other tiles are seldom "
                                               "wanted before the chain leaves memory\n"
                                             : "";
    constexpr double TARGET = 1.15;
    reportReading("cache-read-pread" + std::string(shuffled ? "-shuffled" : "") + tenfold + reader.suffix(), flat,
                  shuffled ? std::nullopt : std::optional(TARGET), tiles, "floor " + perTile(flat.floor, tiles),
                  whyNoTarget + floor +
                      Text::format(", %zu bytes in %.3f calls a tile\n", TILE_BYTES,
                                   static_cast<double>(callsOf(reading.places)) / static_cast<double>(tiles)) +
                      readTraffic(folder, reading, reader.openFiles));
}

void measureAgainstSqlite(const std::string& tenfold, const fs::path& folder, const Written& written,
                          const Reader& reader)
{
    const size_t tiles = written.tiles.size();
    // Each tuning reads a database of its own, and the one that the engine does worse against is the floor.
    std::optional<Bench::Turns> hardest;
    std::string floors;
    for (const Tuning tuning : {Tuning::MEMORY_MAP, Tuning::PAGE_CACHE}) {
        const Bench::Turns turns = engineAgainst(written.tiles, reader.openFiles, reader.rounds, [&] {
            auto database = std::make_shared<Database>(folder / "tiles.db", written.tiles, tuning);
            database->read(written.tiles, Check::BYTES);
            return [&, database] { database->read(written.tiles); };
        });
        floors +=
            (floors.empty() ? "floor, the harder of " : ", ") + nameOf(tuning) + " " + perTile(turns.floor, tiles);
        if (!hardest || turns.worseRatio() > hardest->worseRatio())
            hardest = turns;
    }
    fs::remove(folder / "tiles.db");
    reportReading("cache-read-sqlite" + tenfold + reader.suffix(), *hardest, 1, tiles, floors,
                  "floor: SQLite, a row a tile read through the blob interface");
}

void measureAgainstFiles(const std::string& tenfold, const fs::path& folder, const Written& written,
                         const Reader& reader)
{
    const size_t tiles = written.tiles.size();
    const Bench::Turns files = engineAgainst(written.tiles, reader.openFiles, reader.rounds, [&] {
        writeFiles(folder / "files", written.tiles);
        return [&] { readFiles(folder / "files", written.tiles); };
    });
    fs::remove_all(folder / "files");
    reportReading("cache-read-files" + tenfold + reader.suffix(), files, 1, tiles,
                  "floor " + perTile(files.floor, tiles), "floor: a file a tile, opened, read whole and closed");
}

void measureReading(const std::string& tenfold, const fs::path& folder, const Written& written, const Reader& reader)
{
    if (reader.against("pread"))
        measureAgainstPread(tenfold, folder, written, reader, false);
    if (reader.against("shuffled"))
        measureAgainstPread(tenfold, folder, written, reader, true);
    if (reader.against("sqlite"))
        measureAgainstSqlite(tenfold, folder, written, reader);
    if (reader.against("files"))
        measureAgainstFiles(tenfold, folder, written, reader);
}

/// The number of files that an argument "NAMEN" gives, if it begins with that name.
std::optional<size_t> filesIn(std::string_view argument, std::string_view name)
{
    if (!argument.starts_with(name))
        return std::nullopt;
    const std::optional<int> files = Text::parseInt(argument.substr(name.size()));
    require(files > 0, "a number of files kept open must be one or more");
    return static_cast<size_t>(*files);
}

} // namespace

/// Reading takes the names of the floors to measure against, "pread", "shuffled" (pread in a shuffled order), "sqlite"
/// and "files", all by default; "once" or "tenfold" for only one of the two sizes; "open=N" to read with a cache that
/// keeps N files open, whose lines end in "-openN"; and "write-open=N" to write the files so, "-write-openN".
int main(int count, char** arguments)
{
    constexpr int TENFOLD_FILES = 10;
    // Both benchmarks are this program, under their own names.
    const bool reading = std::string_view(arguments[0]).ends_with("read");
    Reader reader;
    std::vector sizes{1, TENFOLD_FILES};
    for (int i = 1; i < count; ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "once")
            sizes = {1};
        else if (argument == "tenfold")
            sizes = {TENFOLD_FILES};
        else if (const auto open = filesIn(argument, "open="))
            reader.openFiles = *open;
        else if (const auto open = filesIn(argument, "write-open="))
            reader.writtenOpenFiles = *open;
        else
            reader.floors.emplace_back(argument);
    }
    for (const int files : sizes) {
        const Testing::TemporaryFolder folder;
        const Written written = writeWatched(folder.path(), files, reader.writtenOpenFiles);
        const std::string tenfold = files > 1 ? "-tenfold" : "";
        reader.rounds = files > 1 ? 15 : 31;
        if (reading)
            measureReading(tenfold, folder.path(), written, reader);
        else
            measureWriting(("cache-write" + tenfold).c_str(), folder.path(), written, 3);
        if (!reading && files == 1)
            measureWritingAfterReopening(folder.path(), written, 15);
    }
}
