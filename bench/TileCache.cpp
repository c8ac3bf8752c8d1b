#include "bench/Ratio.h"
#include "common/src/tiles/disk/AbstractDiskTileStorage.h"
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
#include <numeric>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>

// The block-chain cache writing and reading a screenful of tiles after another, against the least that keeps the same
// bytes: one flat file written once with the same fsync points, and read back with one positioned read for each batch
// that the cache is asked for. Beside them, a tuned SQLite and a directory of a file a tile. Another line reads the
// tiles in a shuffled order, the same for the engine and the flat file, where neither the read-ahead nor the chains
// kept in memory can serve. All read from a warm page cache. Reading is timed in processor time. A reading line also
// gives the best and the median time of a tile, and says what its floor does.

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

auto openCache(const std::string& name)
{
    return Disk::Core::DiskTileStorageFactory::createStorage({.rootPath = "/data/" + name});
}

/// In batches, as the tile pipeline hands them over. Calls `afterBatch` after each, and once more after closing.
template <class AfterBatch>
void writeCache(const std::string& name, const DiskTileWriteRequests& tiles, AfterBatch&& afterBatch)
{
    {
        const auto cache = openCache(name);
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
Written writeWatched(const fs::path& folder, int files)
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
    writeCache("first", written.tiles, [&] { written.flushesAfterBatch.push_back(flushes); });
    rootFs().rfsMount(PALMountPoint::DATA, std::make_shared<POSIXFileSystem>(folder.string()));
    readCache(*openCache("first"), written.tiles, Check::BYTES);
    return written;
}

/// What the engine asks of the files for a tile when it reads them all once, watched: bytes and calls, and how often
/// it opens a file. The flat file gives each tile's bytes once.
std::string readTraffic(const fs::path& folder, const Reading& reading)
{
    size_t bytes = 0;
    size_t calls = 0;
    size_t openings = 0;
    const auto watcher = std::make_shared<Testing::ObservedFileSystem>(folder.string());
    watcher->allow = [&](Operation operation, int64_t, size_t size) {
        if (operation == Operation::READ) {
            bytes += size;
            ++calls;
        }
        openings += operation == Operation::OPEN;
        return true;
    };
    rootFs().rfsMount(PALMountPoint::DATA, watcher);
    readCache(*openCache("first"), reading.tiles);
    rootFs().rfsMount(PALMountPoint::DATA, std::make_shared<POSIXFileSystem>(folder.string()));
    const auto tiles = static_cast<double>(reading.tiles.size());
    const size_t files = reading.tiles.size() / (SIDE * SIDE);
    const size_t kept = Disk::Core::DiskTileStorageConfig{}.maxOpenFiles;
    std::string traffic = Text::format("engine reads %.0f bytes in %.3f calls a tile and opens its %zu files %zu "
                                       "times, floor %zu in %.3f",
                                       static_cast<double>(bytes) / tiles, static_cast<double>(calls) / tiles, files,
                                       openings, TILE_BYTES, static_cast<double>(callsOf(reading.places)) / tiles);
    if (openings > files) {
        traffic += Text::format("; the cache keeps its default of %zu files open, so each opening again reads the "
                                "file's index and has lost the tables and read-ahead of its chains",
                                kept);
    }
    return traffic;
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

/// The first write after a file of many chains is opened again, as each start of the application makes it: a
/// storage opens the file, takes a batch of tiles that it does not hold yet and closes it. The floor appends their
/// bytes to the flat file, with as many fsyncs as the engine made.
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
        for (const auto& tile : held)
            appendTile(file, *tile->result);
        require(fsync(file) == 0, "the flat file cannot be synced");
        close(file);
    }
    const uint64_t flatSize = fs::file_size(flat);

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

    const auto appendBatch = [&] {
        const int file = open(flat.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        for (const auto& tile : batch)
            appendTile(file, *tile->result);
        for (int flushed = 0; flushed < std::max(flushes, 1); ++flushed)
            fsync(file);
        close(file);
    };
    const Bench::Turns turns =
        Bench::turnsOf([&] { openCache("reopened")->writeTiles(batch); }, appendBatch, rounds, putBack);
    Bench::report("cache-write-reopened", turns.ratio(), 1.5,
                  Text::format("(a file of %zu tiles opened again, %zu tiles written and the file closed, best of %d: "
                               "engine %.2f ms, floor %.2f ms; the engine read %zu times from its blocks and synced "
                               "%d times, the floor appends and syncs as often)",
                               held.size(), batch.size(), rounds, turns.engine.best * 1e3, turns.floor.best * 1e3,
                               blockReads, flushes));
}

/// Microseconds of processor time a tile, the best and the median.
std::string perTile(const Bench::Spread& spread, size_t tiles)
{
    const double scale = 1e6 / static_cast<double>(tiles);
    return Text::format("%.2f/%.2f", spread.best * scale, spread.median * scale);
}

/// The ratio is the greater of the median of the rounds' ratios and the ratio of the best times; both follow.
void reportReading(const std::string& name, const Bench::Turns& turns, double target, size_t tiles,
                   const std::string& floors)
{
    Bench::report(name.c_str(), turns.worseRatio(), target,
                  Text::format("over %zu rounds, median of ratios %.3g, of best times %.3g (processor us a tile, "
                               "best/median: engine ",
                               turns.ratios.size(), turns.pairedRatio(), turns.ratio()) +
                      perTile(turns.engine, tiles) + ", " + floors + ")");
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
Bench::Turns engineAgainst(const DiskTileWriteRequests& tiles, int rounds, Prepare&& prepare)
{
    Apart floor(prepare);
    Apart engine([&] {
        std::shared_ptr cache = openCache("first");
        return [&, cache] { readCache(*cache, tiles); };
    });
    return Bench::turnsOfTimed(engine, floor, rounds);
}

template <class Prepare>
Bench::Turns engineAgainst(const Written& written, int rounds, Prepare&& prepare)
{
    return engineAgainst(written.tiles, rounds, prepare);
}

void measureAgainstPread(const std::string& tenfold, const fs::path& folder, const Written& written, int rounds,
                         bool shuffled)
{
    const Reading reading = readingOf(written, shuffled);
    const size_t tiles = reading.tiles.size();
    const Bench::Turns flat = engineAgainst(reading.tiles, rounds, [&] {
        writeFlat(folder / "flat", written.tiles, written.flushesAfterBatch);
        return [&] { readFlat(folder / "flat", reading.places); };
    });
    fs::remove(folder / "flat");
    const std::string floor = shuffled ? "the same shuffled order from one flat file in the order written, a preadv "
                                         "for each run of a batch's tiles that lie side by side"
                                       : "one flat file in the order written, a preadv for each batch of three";
    // Measured: with the tables of every chain kept, the calls fall to about 1.14 a tile and the ratio by a tenth.
    const std::string why = shuffled ? "; in this order a tile's chain is seldom among those kept in memory, so its "
                                       "tables are read and then the whole chain, seven tiles in two blocks"
                                     : "";
    reportReading("cache-read-pread" + std::string(shuffled ? "-shuffled" : "") + tenfold, flat, 1.15, tiles,
                  "floor: " + floor + ", " + perTile(flat.floor, tiles) + "; " + readTraffic(folder, reading) + why);
}

void measureAgainstSqlite(const std::string& tenfold, const fs::path& folder, const Written& written, int rounds)
{
    const size_t tiles = written.tiles.size();
    // Each tuning reads a database of its own, and the one that the engine does worse against is the floor.
    std::optional<Bench::Turns> hardest;
    std::string floors;
    for (const Tuning tuning : {Tuning::MEMORY_MAP, Tuning::PAGE_CACHE}) {
        const Bench::Turns turns = engineAgainst(written, rounds, [&] {
            auto database = std::make_shared<Database>(folder / "tiles.db", written.tiles, tuning);
            database->read(written.tiles, Check::BYTES);
            return [&, database] { database->read(written.tiles); };
        });
        floors +=
            (floors.empty() ? "floor: SQLite, a row a tile read through the blob interface, the harder of " : ", ") +
            nameOf(tuning) + " " + perTile(turns.floor, tiles);
        if (!hardest || turns.worseRatio() > hardest->worseRatio())
            hardest = turns;
    }
    fs::remove(folder / "tiles.db");
    reportReading("cache-read-sqlite" + tenfold, *hardest, 1, tiles, floors);
}

void measureAgainstFiles(const std::string& tenfold, const fs::path& folder, const Written& written, int rounds)
{
    const size_t tiles = written.tiles.size();
    const Bench::Turns files = engineAgainst(written, rounds, [&] {
        writeFiles(folder / "files", written.tiles);
        return [&] { readFiles(folder / "files", written.tiles); };
    });
    fs::remove_all(folder / "files");
    reportReading("cache-read-files" + tenfold, files, 1, tiles,
                  "floor: a file a tile, opened, read whole and closed, " + perTile(files.floor, tiles));
}

/// The floors that a reading is measured against: all, or those whose names were given.
struct Floors {
    std::vector<std::string_view> names;

    [[nodiscard]] bool includes(std::string_view floor) const
    {
        return names.empty() || std::find(names.begin(), names.end(), floor) != names.end();
    }
};

void measureReading(const std::string& tenfold, const fs::path& folder, const Written& written, int rounds,
                    const Floors& floors)
{
    if (floors.includes("pread"))
        measureAgainstPread(tenfold, folder, written, rounds, false);
    if (floors.includes("shuffled"))
        measureAgainstPread(tenfold, folder, written, rounds, true);
    if (floors.includes("sqlite"))
        measureAgainstSqlite(tenfold, folder, written, rounds);
    if (floors.includes("files"))
        measureAgainstFiles(tenfold, folder, written, rounds);
}

} // namespace

/// Reading takes the names of the floors to measure against, "pread", "shuffled" (pread in a shuffled order), "sqlite"
/// and "files", and "once" for only one size; all by default.
int main(int count, char** arguments)
{
    constexpr int TENFOLD_FILES = 10;
    // Both benchmarks are this program, under their own names.
    const bool reading = std::string_view(arguments[0]).ends_with("read");
    Floors floors;
    bool once = false;
    for (int i = 1; i < count; ++i) {
        if (std::string_view(arguments[i]) == "once")
            once = true;
        else
            floors.names.emplace_back(arguments[i]);
    }
    for (const int files : once ? std::vector{1} : std::vector{1, TENFOLD_FILES}) {
        const Testing::TemporaryFolder folder;
        const Written written = writeWatched(folder.path(), files);
        const std::string tenfold = files > 1 ? "-tenfold" : "";
        if (reading)
            measureReading(tenfold, folder.path(), written, files > 1 ? 15 : 31, floors);
        else
            measureWriting(("cache-write" + tenfold).c_str(), folder.path(), written, 3);
        if (!reading && files == 1)
            measureWritingAfterReopening(folder.path(), written, 15);
    }
}
