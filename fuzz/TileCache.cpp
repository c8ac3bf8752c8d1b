#include "common/src/tiles/disk/AbstractDiskTileStorage.h"
#include "fuzz/Fuzz.h"
#include "pal/fs/RootFileSystem.h"
#include "tests/common/src/tiles/disk/Blobs.h"
#include "tests/common/src/tiles/disk/ObservedFileSystem.h"
#include "tests/support/TemporaryFolder.h"

// A cache file is too large to mutate well, so the input is a list of changes to a sound one. Each is three bytes:
// which of the file's structures, an offset into it, and the new value.

namespace {

using namespace Orvik::Manager;

/// The header and bitmap, the residual flag, the residual block, the tile table, and the four blocks.
constexpr size_t STRUCTURES[] = {0, 8720, 9216, 32768, 65536, 98304, 131072, 163840};
constexpr int TILES = 8;

Orvik::TileID tile(int x)
{
    return {.x = x, .zoom = 5, .layer = Orvik::TL_MAP};
}

auto openCache()
{
    return Disk::Core::DiskTileStorageFactory::createStorage({.writeBufferSize = 50000, .rootPath = "/data"});
}

std::string soundFile(const Testing::TemporaryFolder& folder)
{
    rootFs().rfsMount(PALMountPoint::DATA, std::make_shared<Testing::ObservedFileSystem>(folder.path().string()));
    for (int x = 0; x < TILES; x += 2) {
        const Testing::Blob blob = Testing::blobOf(x == 0 ? 20000 : x < TILES - 2 ? 13000 : 50, 1);
        openCache()->writeTiles({Testing::writeRequest(tile(x), blob), Testing::writeRequest(tile(x + 1), blob)});
    }
    // As a file that was not closed in order holds it, so that every input is searched for lost blocks at its first
    // write; a change of the bitmap, the tile table or the length would break the seal anyway.
    std::string file = Testing::readFile(folder.path() / "1/5/000");
    return file.replace(Disk::Core::MasterFileRecord::SEAL_OFFSET, Disk::Core::MasterFileRecord::SEAL_SIZE,
                        Disk::Core::MasterFileRecord::SEAL_SIZE, '\0');
}

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Testing::TemporaryFolder folder;
    static const std::string sound = soundFile(folder);

    std::string file = sound;
    for (size_t i = 0; i + 3 <= size; i += 3)
        file.at(STRUCTURES[data[i] % std::size(STRUCTURES)] + data[i + 1]) = static_cast<char>(data[i + 2]);
    Testing::writeFile(folder.path() / "1/5/000", file);

    const auto cache = openCache();
    for (int x = 0; x < TILES; ++x)
        cache->readTiles({Testing::readRequest(tile(x))});
    for (int x = 0; x < TILES; x += 2)
        cache->writeTiles({Testing::writeRequest(tile(x), Testing::Blob(15000))});
    return 0;
}
