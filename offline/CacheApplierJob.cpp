/*
 * Installs an extracted map in the tile cache. It chooses a description, makes sure that a
 * manifest of the other files is stored, moves the files that still wait, and checks that
 * everything in the manifest is in the cache. Only then is the description returned, with the
 * manifest as its file list. The manifest is what lets a later run finish the work of an
 * interrupted one.
 */
#include "offline/CacheApplierJob.h"

#include "common/src/io/Collections.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/MemoryStreams.h"
#include "offline/Housekeeping.h"

#include <algorithm>

namespace CacheDownload::CacheApplierJob {

namespace {

using Names = std::vector<std::string>;

bool isDescription(const std::string& name)
{
    return Hierarchy::isMapInfoPath(name);
}

/// The top-level description, or else the last one by name that a folder of the extraction holds: the order in which
/// a directory lists its entries is the file system's own.
std::optional<Hierarchy::Map> readDescription(const std::string& folder, const Names& files)
{
    Names descriptions;
    std::copy_if(files.begin(), files.end(), std::back_inserter(descriptions), isDescription);
    std::sort(descriptions.begin(), descriptions.end());
    std::optional<Hierarchy::Map> found;
    // A description that cannot be read or parsed leaves the earlier find in place: if
    // "mapinfo.xml" is broken, a sound "1/mapinfo.xml" is still returned.
    for (const std::string& name : descriptions) {
        const auto bytes = IO::FileManager::readFile(folder + name);
        if (auto map = bytes ? Hierarchy::Map::parse(*bytes) : std::nullopt) {
            found = std::move(map);
            if (name == Hierarchy::MAP_INFO_NAME)
                break;
        }
    }
    return found;
}

std::optional<Names> readManifest(const std::string& path)
{
    const auto bytes = IO::FileManager::readFile(path);
    if (!bytes)
        return std::nullopt;
    IO::ByteArrayInputStream in(*bytes);
    Names names = IO::readStrings(in);
    // The names are later appended to the cache directory, so one that leads out of it makes the
    // whole manifest count as absent.
    const bool sound =
        !in.hasFailed() && std::all_of(names.begin(), names.end(), IO::FileManager::staysInsideDirectory);
    return sound ? std::optional(std::move(names)) : std::nullopt;
}

std::optional<Names> writeManifest(const std::string& path, const Names& names)
{
    IO::ByteArrayOutputStream out;
    IO::writeStrings(out, names);
    return IO::FileManager::replaceFile(path, out.bytes()) ? std::optional(names) : std::nullopt;
}

} // namespace

std::optional<Hierarchy::Map> apply(const JobPaths& job, const std::string& cacheDir, const Cancelled& cancelled)
{
    DirectoryListing waiting = listTree(job.extractFolder);
    auto map = readDescription(job.extractFolder, waiting.files);
    // An incomplete listing would give a manifest that lacks files, and the map would pass as
    // installed without them.
    if (!map || !waiting.complete)
        return std::nullopt;
    std::erase_if(waiting.files, isDescription);

    // A manifest from an earlier run takes precedence, because the folder no longer shows what
    // that run moved. If it moved a out of a, b and c, only b and c wait now, but the manifest
    // still names all three.
    auto manifest = readManifest(job.manifestFileName);
    if (!manifest)
        manifest = writeManifest(job.manifestFileName, waiting.files);
    if (!manifest)
        return std::nullopt;

    for (const std::string& name : waiting.files) {
        // Files moved before a cancellation or failure stay in the cache, and the next run goes on
        // with the rest.
        if (cancelled || !FileMoveJob::move(job.extractFolder + name, cacheDir + name, cancelled))
            return std::nullopt;
    }

    // The cache may have been cleared since an earlier process moved its share.
    const auto isInstalled = [&](const std::string& name) { return sizeOfFile(cacheDir + name).has_value(); };
    if (!std::all_of(manifest->begin(), manifest->end(), isInstalled))
        return std::nullopt;
    map->datasources.front().files = std::move(*manifest);
    return map;
}

} // namespace CacheDownload::CacheApplierJob
