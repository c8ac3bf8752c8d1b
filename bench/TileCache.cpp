#include "bench/Ratio.h"
#include "common/src/tiles/disk/AbstractDiskTileStorage.h"
#include "pal/fs/RootFileSystem.h"
#include "tests/common/src/tiles/disk/Blobs.h"
#include "tests/common/src/tiles/disk/ObservedFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// The block-chain cache writing and reading a screenful of tiles after another, against the least that keeps the same
// bytes: one flat file written once with the same fsync points, and read back with pread. Beside them, a tuned SQLite
// and a directory of a file a tile.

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

/// The same bytes that the engine wrote, in one file, and an fsync wherever the engine had one.
void writeFlat(const fs::path& path, const DiskTileWriteRequests& tiles, const std::vector<int>& flushesAfterBatch)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(file >= 0, "no flat file");
    int flushed = 0;
    for (size_t batch = 0; batch < flushesAfterBatch.size(); ++batch) {
        for (size_t i = batch * BATCH; i < std::min((batch + 1) * BATCH, tiles.size()); ++i) {
            const auto& tile = *tiles[i]->result;
            require(write(file, tile.rawBytes(), tile.rawLength()) == static_cast<ssize_t>(tile.rawLength()),
                    "write failed");
        }
        for (; flushed < flushesAfterBatch[batch]; ++flushed)
            fsync(file);
    }
    close(file);
}

void readFlat(const fs::path& path, size_t tileCount)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (size_t i = 0; i < tileCount; ++i) {
        Testing::Blob tile(TILE_BYTES);
        require(pread(file, tile.data(), TILE_BYTES, static_cast<off_t>(i * TILE_BYTES)) == TILE_BYTES, "short read");
        benchmark::DoNotOptimize(tile.data());
    }
    close(file);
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
        Testing::Blob bytes(static_cast<size_t>(status.st_size));
        require(read(file, bytes.data(), bytes.size()) == status.st_size, "short read");
        benchmark::DoNotOptimize(bytes.data());
        close(file);
    }
}

/// SQLite as a tile store is best set up: one integer key, pages of 64 KiB, and the file mapped into memory.
class Database {
public:
    Database(const fs::path& path, const DiskTileWriteRequests& tiles)
    {
        require(sqlite3_open(path.c_str(), &database_) == SQLITE_OK, "no database");
        run("PRAGMA page_size = 65536; PRAGMA mmap_size = 4294967296; PRAGMA journal_mode = OFF");
        run("CREATE TABLE tiles (place INTEGER PRIMARY KEY, data BLOB); BEGIN");
        const Statement insert = prepare("INSERT INTO tiles VALUES (?, ?)");
        for (const auto& tile : tiles) {
            bind(insert, tile->id);
            sqlite3_bind_blob(insert.get(), 2, tile->result->rawBytes(), static_cast<int>(tile->result->rawLength()),
                              SQLITE_STATIC);
            require(sqlite3_step(insert.get()) == SQLITE_DONE, "insert failed");
        }
        run("COMMIT");
    }

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { sqlite3_close(database_); }

    void read(const DiskTileWriteRequests& tiles)
    {
        // One transaction, or SQLite would lock the file again for each tile.
        run("BEGIN");
        const Statement select = prepare("SELECT data FROM tiles WHERE place = ?");
        for (const auto& tile : tiles) {
            bind(select, tile->id);
            require(sqlite3_step(select.get()) == SQLITE_ROW, "a row is missing");
            const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(select.get(), 0));
            const Testing::Blob copy(data, data + sqlite3_column_bytes(select.get(), 0));
            benchmark::DoNotOptimize(copy.data());
        }
        sqlite3_reset(select.get());
        run("COMMIT");
    }

private:
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

    void run(const char* sql) { require(sqlite3_exec(database_, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }

    Statement prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        require(sqlite3_prepare_v2(database_, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
        return {statement, sqlite3_finalize};
    }

    static void bind(const Statement& statement, const Orvik::TileID& id)
    {
        sqlite3_reset(statement.get());
        sqlite3_bind_int64(statement.get(), 1, int64_t{id.zoom} << 48 | int64_t{id.x} << 24 | id.y);
    }

    sqlite3* database_ = nullptr;
};

struct Written {
    DiskTileWriteRequests tiles;
    /// How many times the engine had flushed when it had taken each batch, and after closing.
    std::vector<int> flushesAfterBatch;
};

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

void measureReading(const std::string& tenfold, const fs::path& folder, const Written& written, int rounds)
{
    const auto cache = openCache("first");
    const auto engine = [&] { readCache(*cache, written.tiles); };
    writeFlat(folder / "flat", written.tiles, written.flushesAfterBatch);
    Bench::report(("cache-read-pread" + tenfold).c_str(),
                  Bench::ratioOf(
                      engine, [&] { readFlat(folder / "flat", written.tiles.size()); }, rounds),
                  1.15);
    fs::remove(folder / "flat");
    {
        Database database(folder / "tiles.db", written.tiles);
        Bench::report(("cache-read-sqlite" + tenfold).c_str(),
                      Bench::ratioOf(
                          engine, [&] { database.read(written.tiles); }, rounds),
                      1);
    }
    fs::remove(folder / "tiles.db");
    writeFiles(folder / "files", written.tiles);
    Bench::report(("cache-read-files" + tenfold).c_str(),
                  Bench::ratioOf(
                      engine, [&] { readFiles(folder / "files", written.tiles); }, rounds),
                  1);
    fs::remove_all(folder / "files");
}

} // namespace

int main(int, char** arguments)
{
    constexpr int TENFOLD_FILES = 10;
    // Both benchmarks are this program, under their own names.
    const bool reading = std::string_view(arguments[0]).ends_with("read");
    for (const int files : {1, TENFOLD_FILES}) {
        const Testing::TemporaryFolder folder;
        const Written written = writeWatched(folder.path(), files);
        const std::string tenfold = files > 1 ? "-tenfold" : "";
        if (reading)
            measureReading(tenfold, folder.path(), written, files > 1 ? 5 : 15);
        else
            measureWriting(("cache-write" + tenfold).c_str(), folder.path(), written, 3);
    }
}
