#include "offline/CacheApplierJob.h"

#include "common/src/io/FileManager.h"
#include "offline/Housekeeping.h"

namespace CacheDownload::CacheApplierJob {

std::optional<Hierarchy::Map> apply(const std::string& extractFolder, const std::string& cacheDir,
                                    const Cancelled& cancelled)
{
    const auto description = IO::FileManager::readFile(extractFolder + Hierarchy::MAP_INFO_NAME);
    auto map = description ? Hierarchy::Map::parse(*description) : std::nullopt;
    const DirectoryListing tree = listTree(extractFolder);
    if (!map || !tree.complete)
        return std::nullopt;

    for (const std::string& name : tree.files) {
        if (name.substr(name.rfind('/') + 1) == Hierarchy::MAP_INFO_NAME)
            continue;
        if (cancelled || !FileMoveJob::move(extractFolder + name, cacheDir + name, cancelled))
            return std::nullopt;
        map->datasources.front().files.push_back(name);
    }
    return map;
}

} // namespace CacheDownload::CacheApplierJob
