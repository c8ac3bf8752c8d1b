#include "common/src/tiles/disk/AbstractDiskTileStorage.h"

#include "common/src/tiles/disk/DiskTileStorageFile.h"
#include "common/src/tiles/disk/FileNameGenerator.h"
#include "common/src/util/Logger.h"

#include <algorithm>
#include <list>
#include <map>

namespace Orvik::Manager::Disk::Core {

namespace {

class DiskTileStorage final : public AbstractDiskTileStorage {
public:
    explicit DiskTileStorage(const DiskTileStorageConfig& config) : config_(config), generator_(config.rootPath) {}

    void readTiles(const InternalTileRequests& requests) override
    {
        std::map<std::string, DiskTileStorageFile::ReadRequests> groups;
        for (const auto& request : requests) {
            auto place = generator_.hashAndNameForTile(request->id);
            if (!place || groups[std::move(place->name)].emplace(place->hash, request.get()).second)
                request->status = TileStatus::NOT_FOUND;
        }
        for (const auto& [path, group] : groups) {
            if (DiskTileStorageFile* file = findOrOpen(path, DiskTileStorageFile::openExistingFile))
                file->readAll(group);
        }
        removeOutdatedFiles();
    }

    void writeTiles(const DiskTileWriteRequests& requests) override
    {
        if (config_.readOnly)
            return;
        std::map<std::string, TileMap> groups;
        for (const auto& request : requests) {
            if (auto place = generator_.hashAndNameForTile(request->id))
                groups[std::move(place->name)].emplace(place->hash, request->result);
        }
        for (const auto& [path, group] : groups) {
            // Or a file would be created that holds nothing.
            if (std::none_of(group.begin(), group.end(), [](const auto& tile) { return isStorable(tile.second); }))
                continue;
            if (DiskTileStorageFile* file = findOrOpen(path, DiskTileStorageFile::openExistingFileOrCreate))
                file->writeAll(group);
            else
                Logger::log(Logger::LEVEL_WARNING, "Warning! Fail to create DiskTileStorageFile.");
        }
        removeOutdatedFiles();
    }

    void flush() override
    {
        for (const OpenFile& open : openFiles_)
            open.file->flush();
    }

private:
    struct OpenFile {
        std::string path;
        std::unique_ptr<DiskTileStorageFile> file;
    };

    using Opener = decltype(&DiskTileStorageFile::openExistingFile);

    DiskTileStorageFile* findOrOpen(const std::string& path, Opener open)
    {
        const auto found = std::find_if(openFiles_.begin(), openFiles_.end(),
                                        [&](const OpenFile& candidate) { return candidate.path == path; });
        if (found != openFiles_.end())
            openFiles_.splice(openFiles_.begin(), openFiles_, found);
        else if (auto file = open(path, config_))
            openFiles_.push_front({.path = path, .file = std::move(file)});
        else
            return nullptr;
        return openFiles_.front().file.get();
    }

    void removeOutdatedFiles()
    {
        while (openFiles_.size() > config_.maxOpenFiles)
            openFiles_.pop_back();
    }

    DiskTileStorageConfig config_;
    FileNameGenerator generator_;
    /// The most recently used first.
    std::list<OpenFile> openFiles_;
};

} // namespace

std::unique_ptr<AbstractDiskTileStorage> DiskTileStorageFactory::createStorage(const DiskTileStorageConfig& config)
{
    return std::make_unique<DiskTileStorage>(config);
}

} // namespace Orvik::Manager::Disk::Core
