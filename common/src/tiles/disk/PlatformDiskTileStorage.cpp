/*
 * Decides which storages are built by trying what the device offers: a client whose service must
 * start, and directories that must open. The choice is made once, at creation, so a directory that
 * appears later is not noticed by a storage that already exists.
 */
#include "common/src/tiles/disk/PlatformDiskTileStorage.h"

#include "common/src/tiles/disk/ProxyDiskTileStorage.h"
#include "common/src/tiles/disk/ServiceDiskTileStorage.h"
#include "common/src/tiles/disk/SmartDiskTileStorage.h"
#include "common/src/util/Logger.h"
#include "pal/fs/File.h"

namespace Orvik::Manager::Disk {

namespace {

constexpr const char* OWN_ROOT = "/data";
constexpr const char* SHARED_ROOT = "/shared/vorlatmaps/data/shared";
constexpr const char* COMMON_READ_CACHES[] = {"/shared/vorlatmaps/data", "/removable/../../vorlatwayvex/data"};

bool canOpen(const char* directory)
{
    return KDDirPtr(kdOpenDir(directory)) != nullptr;
}

} // namespace

vboost::shared_ptr<DiskTileStorage> PlatformDiskTileStorage::create(int scale, const std::string& language)
{
    // A client that did not start is destroyed at the end of this statement, before the fallback
    // is built.
    if (auto service = vboost::make_shared<ServiceDiskTileStorage>(scale, language); service->isStarted())
        return service;
    return vboost::make_shared<SmartDiskTileStorage>(OWN_ROOT, scale, language);
}

std::unique_ptr<DiskTileStorage> PlatformDiskTileStorage::createServer(int scale, const std::string& language)
{
    ProxyDiskTileStorage::Storages storages;
    // This one must come first, because ProxyDiskTileStorage sends writes to the front storage
    // only.
    storages.push_back(
        std::make_unique<SmartDiskTileStorage>(canOpen("/shared") ? SHARED_ROOT : OWN_ROOT, scale, language));
    for (const char* root : COMMON_READ_CACHES) {
        // Both directories must open, so without "/removable" even the cache under "/shared" is
        // left out.
        if (canOpen("/removable") && canOpen(root)) {
            Logger::log(Logger::LEVEL_INFO, "Detected common READ cache: %s", root);
            storages.push_back(
                std::make_unique<SmartDiskTileStorage>(root, scale, language, SmartDiskTileStorage::Access::READ_ONLY));
        }
    }
    return std::make_unique<ProxyDiskTileStorage>(std::move(storages));
}

} // namespace Orvik::Manager::Disk
