/*
 * Ties a block-chain storage to the directory made from root, language and scale, and guards that
 * directory. A refused language leaves storage_ null, and each operation tests for that before it
 * touches the disk. Read-only access is handed to the core storage as an option, while erase tests
 * it here.
 */
#include "common/src/tiles/disk/SmartDiskTileStorage.h"

#include "common/src/tiles/disk/AbstractDiskTileStorage.h"
#include "common/src/util/Logger.h"
#include "pal/fs/File.h"

namespace Orvik::Manager::Disk {

namespace {

bool isDots(std::string_view name)
{
    return name == "." || name == "..";
}

// The language becomes one part of a path that erase deletes with everything below it. A slash or
// ".." would lead to another directory, and a NUL would cut the path short.
bool isPlainName(std::string_view name)
{
    return !isDots(name) && name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Adds up file sizes recursively; directories add nothing of their own, and a path that cannot be
// examined counts as 0.
uint64_t treeSize(const std::string& path)
{
    KDStat stat;
    if (kdStat(path.c_str(), &stat) != 0)
        return 0;
    if (!stat.isDirectory())
        return static_cast<uint64_t>(stat.size);

    uint64_t sum = 0;
    if (const KDDirPtr directory{kdOpenDir(path.c_str())}) {
        while (const KDDirent* entry = kdReadDir(directory.get())) {
            // Following "." would enter the same directory again without end.
            if (!isDots(entry->d_name))
                sum += treeSize(path + "/" + entry->d_name);
        }
    }
    return sum;
}

} // namespace

SmartDiskTileStorage::SmartDiskTileStorage(const std::string& root, int scale, const std::string& language,
                                           Access access)
    : cachePath_(getCachePath(root, scale, language))
    , access_(access)
{
    if (isPlainName(language))
        init();
    else
        Logger::log(Logger::LEVEL_WARNING, "SmartDiskTileStorage::SmartDiskTileStorage()[unusable language]");
}

// Defined here because unique_ptr needs the complete AbstractDiskTileStorage to destroy it, and
// the header only declares that class.
SmartDiskTileStorage::~SmartDiskTileStorage() = default;

std::string SmartDiskTileStorage::getCachePath(const std::string& root, int scale, const std::string& language)
{
    // Root "/data", language "en" and scale 2 give "/data/cache/en/2".
    return root + "/cache/" + language + "/" + std::to_string(scale);
}

void SmartDiskTileStorage::read(const InternalTileRequests& requests)
{
    if (storage_) {
        storage_->readTiles(requests);
        return;
    }
    // NOT_FOUND rather than FAILED lets ProxyDiskTileStorage go on to its next storage.
    for (const auto& request : requests)
        request->status = TileStatus::NOT_FOUND;
}

void SmartDiskTileStorage::write(const DiskTileWriteRequests& requests)
{
    if (storage_)
        storage_->writeTiles(requests);
}

void SmartDiskTileStorage::erase(int)
{
    if (!storage_ || access_ == Access::READ_ONLY)
        return;
    // The storage is destroyed before its directory is removed, so it cannot work on deleted
    // files; init then starts an empty cache at the same path.
    storage_.reset();
    kdRmdirAllVRL(cachePath_.c_str());
    init();
}

uint64_t SmartDiskTileStorage::size() const
{
    return storage_ ? treeSize(cachePath_) : 0;
}

void SmartDiskTileStorage::init()
{
    Logger::log(Logger::LEVEL_INFO, "Initializing cache %s", cachePath_.c_str());
    storage_ =
        Core::DiskTileStorageFactory::createStorage({.rootPath = cachePath_, .readOnly = access_ == Access::READ_ONLY});
}

} // namespace Orvik::Manager::Disk
