#include "bench/Ratio.h"
#include "common/src/tiles/disk/AbstractDiskTileStorage.h"
#include "pal/fs/RootFileSystem.h"
#include "tests/common/src/tiles/disk/Blobs.h"
#include "tests/common/src/tiles/disk/ObservedFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace Orvik::Manager;
using Operation = Testing::ObservedFileSystem::Operation;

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

/// One file's tiles, screen by screen, and on each screen by their distance from its middle, as the map asks for them.
std::vector<Orvik::TileID> viewOrder()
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
        for (int left = 0; left < SIDE; left += VIEW_COLUMNS) {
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

void writeCache(const std::string& name, const DiskTileWriteRequests& tiles)
{
    const auto cache = openCache(name);
    for (auto first = tiles.begin(); first != tiles.end();) {
        const auto last = first + std::min<ptrdiff_t>(BATCH, tiles.end() - first);
        cache->writeTiles({first, last});
        first = last;
    }
}

void readCache(Disk::Core::AbstractDiskTileStorage& cache, const DiskTileWriteRequests& tiles)
{
    InternalTileRequests batch;
    for (size_t first = 0; first < tiles.size(); first += BATCH, batch.clear()) {
        for (size_t i = first; i < std::min(first + BATCH, tiles.size()); ++i)
            batch.push_back(Testing::readRequest(tiles[i]->id));
        cache.readTiles(batch);
        for (const auto& request : batch)
            require(request->result && request->result->bytes().size() == TILE_BYTES, "a tile is missing");
    }
}

class Database {
public:
    Database(const std::filesystem::path& path, const DiskTileWriteRequests& tiles)
    {
        require(sqlite3_open(path.c_str(), &database_) == SQLITE_OK, "no database");
        run("CREATE TABLE tiles (zoom, x, y, data); CREATE UNIQUE INDEX place ON tiles (zoom, x, y); BEGIN");
        const Statement insert = prepare("INSERT INTO tiles VALUES (?, ?, ?, ?)");
        for (const auto& tile : tiles) {
            bind(insert, tile->id);
            sqlite3_bind_blob(insert.get(), 4, tile->result->rawBytes(), tile->result->rawLength(), SQLITE_STATIC);
            require(sqlite3_step(insert.get()) == SQLITE_DONE, "insert failed");
        }
        run("COMMIT");
    }

    ~Database() { sqlite3_close(database_); }

    void read(const DiskTileWriteRequests& tiles)
    {
        // One transaction, or SQLite would lock the file again for each tile.
        run("BEGIN");
        const Statement select = prepare("SELECT data FROM tiles WHERE zoom = ? AND x = ? AND y = ?");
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
        sqlite3_bind_int(statement.get(), 1, id.zoom);
        sqlite3_bind_int(statement.get(), 2, id.x);
        sqlite3_bind_int(statement.get(), 3, id.y);
    }

    sqlite3* database_ = nullptr;
};

struct Step {
    Operation operation;
    int64_t offset;
    size_t size;
};

void replay(const std::filesystem::path& path, const std::vector<Step>& steps)
{
    const Testing::Blob data = Testing::blobOf(Disk::Core::MasterFileRecord::SIZE, 1);
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    for (const auto& [operation, offset, size] : steps) {
        if (operation == Operation::WRITE)
            require(pwrite(file, data.data(), size, offset) == static_cast<ssize_t>(size), "write failed");
        else if (operation == Operation::FLUSH)
            fsync(file);
    }
    close(file);
}

} // namespace

int main(int, char** arguments)
{
    DiskTileWriteRequests tiles;
    for (const Orvik::TileID& id : viewOrder())
        tiles.push_back(Testing::writeRequest(id, Testing::blobOf(TILE_BYTES, static_cast<uint32_t>(tiles.size()))));

    const Testing::TemporaryFolder folder;
    std::vector<Step> steps;
    const auto recorder = std::make_shared<Testing::ObservedFileSystem>(folder.path().string());
    recorder->allow = [&](Operation operation, int64_t offset, size_t size) {
        steps.push_back({operation, offset, size});
        return true;
    };
    rootFs().rfsMount(PALMountPoint::DATA, recorder);
    writeCache("first", tiles);
    rootFs().rfsMount(PALMountPoint::DATA, std::make_shared<POSIXFileSystem>(folder.path().string()));

    // Both benchmarks are this program, under their own names.
    if (std::string_view(arguments[0]).ends_with("read")) {
        const auto cache = openCache("first");
        Database database(folder.path() / "tiles.db", tiles);
        Bench::report("cache-read", Bench::ratioOf([&] { readCache(*cache, tiles); }, [&] { database.read(tiles); }),
                      0.8);
    } else {
        int round = 0;
        const double ratio = Bench::ratioOf([&] { writeCache(std::to_string(++round), tiles); },
                                            [&] { replay(folder.path() / std::to_string(++round), steps); }, 3);
        Bench::report("cache-write", ratio, 1.3);
    }
}
