#pragma once

#include "common/src/tiles/disk/AbstractDiskTileStorage.h"
#include "pal/fs/RootFileSystem.h"
#include "tests/common/src/tiles/disk/Blobs.h"
#include "tests/common/src/tiles/disk/ObservedFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace Testing {

/// A block-chain cache in a temporary folder, which is mounted as "/data".
class CacheTest : public testing::Test {
protected:
    using Operation = ObservedFileSystem::Operation;

    static constexpr size_t MASTER = 65536;
    static constexpr size_t BLOCK = 32768;

    CacheTest()
    {
        rootFs().rfsMount(PALMountPoint::DATA, disk);
        reopen();
    }

    ~CacheTest() override
    {
        heal();
        cache.reset();
        rootFs().initMountPoints();
    }

    /// The tiles of `firstFile`.
    static Orvik::TileID tile(int x, int y = 0) { return {.x = x, .y = y, .zoom = 10, .layer = 1}; }
    [[nodiscard]] std::filesystem::path firstFile() const { return folder.path() / "c/1/10/000"; }

    void reopen()
    {
        cache.reset();
        cache = Orvik::Manager::Disk::Core::DiskTileStorageFactory::createStorage(config);
    }

    void heal()
    {
        disk->allow = [](Operation, int64_t, size_t) { return true; };
    }

    /// Starts counting one kind of operation in `counted`.
    void count(Operation kind)
    {
        counted = 0;
        disk->allow = [this, kind](Operation operation, int64_t, size_t) {
            counted += operation == kind;
            return true;
        };
    }

    void put(const Orvik::TileID& id, const Blob& blob) { cache->writeTiles({writeRequest(id, blob)}); }

    std::optional<Blob> get(const Orvik::TileID& id)
    {
        const auto request = readRequest(id);
        cache->readTiles({request});
        EXPECT_EQ(request->status,
                  request->result ? Orvik::Manager::TileStatus::FOUND : Orvik::Manager::TileStatus::NOT_FOUND);
        if (!request->result)
            return std::nullopt;
        return Blob(request->result->bytes().begin(), request->result->bytes().end());
    }

    TemporaryFolder folder;
    std::shared_ptr<ObservedFileSystem> disk = std::make_shared<ObservedFileSystem>(folder.path().string());
    Orvik::Manager::Disk::Core::DiskTileStorageConfig config{.rootPath = "/data/c"};
    std::unique_ptr<Orvik::Manager::Disk::Core::AbstractDiskTileStorage> cache;
    int counted = 0;
};

} // namespace Testing
