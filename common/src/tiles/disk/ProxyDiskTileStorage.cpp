/*
 * Presents several storages as one: reads fall through them in order, writes stop at the first,
 * and erasing and measuring reach them all.
 */
#include "common/src/tiles/disk/ProxyDiskTileStorage.h"

#include "pal/fs/File.h"

namespace Orvik::Manager::Disk {

std::string ProxyDiskTileStorage::getBestLocalStorageLocation()
{
    return KDDirPtr(kdOpenDir("/removable")) ? "/removable" : "/data";
}

void ProxyDiskTileStorage::read(const InternalTileRequests& requests)
{
    // The copy shares the request objects, so results reach the caller while its own list keeps
    // its length.
    InternalTileRequests requestsToDo = requests;
    for (const auto& storage : storages_) {
        storage->read(requestsToDo);
        // Only NOT_FOUND goes on to the next storage; a request that ended as FAILED is dropped
        // here too.
        std::erase_if(requestsToDo, [](const auto& request) { return request->status != TileStatus::NOT_FOUND; });
    }
}

void ProxyDiskTileStorage::erase(int mode)
{
    for (const auto& storage : storages_)
        storage->erase(mode);
}

uint64_t ProxyDiskTileStorage::size() const
{
    // Read-only caches count as well, so the sum can stay above zero after erase.
    uint64_t sum = 0;
    for (const auto& storage : storages_)
        sum += storage->size();
    return sum;
}

} // namespace Orvik::Manager::Disk
