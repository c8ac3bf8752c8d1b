#pragma once

#include "common/src/tiles/disk/AbstractDiskTileStorage.h"
#include "pal/fs/RootFileSystem.h"
#include "tests/common/src/tiles/disk/Blobs.h"
#include "tests/common/src/tiles/disk/ObservedFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Testing {

/// A block-chain cache in a temporary folder, which is mounted as "/data".
class CacheTest : public testing::Test {
protected:
    using Operation = ObservedFileSystem::Operation;

    static constexpr size_t MASTER = 65536;
    static constexpr size_t BLOCK = 32768;
    /// Where a file closed in order holds the CRC-32 of its block bitmap, its tile table and its length.
    static constexpr size_t SEAL = 8721;

    /// The bytes of a file as it is closed in order.
    static std::string sealed(std::string file)
    {
        std::string covered = file.substr(16, 8192) + file.substr(32768, 32768);
        for (size_t byte = 0; byte < 8; ++byte)
            covered += static_cast<char>(static_cast<uint64_t>(file.size()) >> 8 * byte);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(covered.data()), static_cast<uInt>(covered.size()));
        for (size_t byte = 0; byte < 4; ++byte)
            file[SEAL + byte] = static_cast<char>(crc >> 8 * byte);
        return file;
    }

    /// As a writer that knows nothing of the seal leaves a file, or one that was not closed in order.
    static std::string unsealed(std::string file) { return file.replace(SEAL, 4, 4, '\0'); }

    /// The blocks that a file marks as used and that no chain named by its tile table takes, read from its bytes.
    static std::vector<size_t> unnamedBlocks(const std::string& file)
    {
        const auto number = [&](size_t at) -> size_t {
            return at + 1 < file.size() ? static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8 : 0;
        };
        std::set<size_t> named;
        for (size_t index = 0; index < 16384; ++index) {
            const size_t lead = number(32768 + 2 * index);
            if (lead == 0)
                continue;
            named.insert(lead);
            const size_t head = 65536 + (lead - 1) * 32768;
            const size_t further = head + 7 < file.size() ? static_cast<uint8_t>(file[head + 7]) : 0;
            for (size_t block = 0; block < further; ++block)
                named.insert(number(head + 10 + 2 * block));
        }
        std::vector<size_t> unnamed;
        for (size_t block = 1; block < 65536; ++block) {
            if ((static_cast<uint8_t>(file[16 + (block - 1) / 8]) & 0x80U >> (block - 1) % 8) != 0 &&
                !named.contains(block))
                unnamed.push_back(block);
        }
        return unnamed;
    }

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

    /// Writes a chain of the tile, and stops the process at the write of its first block: the chain's blocks are marked
    /// as used, and from then on nothing reaches the file.
    void killWhileWriting(const Orvik::TileID& id, const Blob& blob)
    {
        bool failing = false;
        disk->allow = [&](Operation operation, int64_t offset, size_t) {
            failing |= operation == Operation::WRITE && offset >= static_cast<int64_t>(MASTER);
            return operation != Operation::WRITE || !failing;
        };
        put(id, blob);
        cache->flush();
        cache.reset();
        heal();
    }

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
