#include "offline/InstalledMapListUtils.h"

#include "common/src/io/Collections.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/MemoryStreams.h"
#include "offline/Housekeeping.h"
#include "pal/core/Log.h"

#include <algorithm>

namespace CacheDownload {

namespace {

constexpr std::string_view MAGIC = "IMLI";

std::optional<Hierarchy::Map> readInstalledMapInfo(const std::string& path)
{
    return InstalledMapListUtils::parseRecord(IO::FileManager::readFile(path).value_or(IO::Bytes()));
}

template <class Items>
auto findById(Items& items, int id)
{
    return std::find_if(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
}

/// Returns the files to erase. A record installs only its first data source; the others are what the description
/// offers besides, so a record whose first one is erased goes.
std::vector<std::string> withdrawRecord(const std::string& path, int datasourceId)
{
    const auto map = readInstalledMapInfo(path);
    if (map && map->datasources.front().id != datasourceId)
        return {};
    kdRemove(path.c_str());
    return map ? map->datasources.front().files : std::vector<std::string>();
}

} // namespace

std::optional<Hierarchy::Map> InstalledMapListUtils::parseRecord(IO::ByteSpan record)
{
    if (!IO::asText(record).starts_with(MAGIC))
        return std::nullopt;
    IO::ByteArrayInputStream in(record.subspan(MAGIC.size()));
    Hierarchy::Map map;
    map.readFromStream(in);
    if (in.hasFailed() || map.datasources.empty())
        return std::nullopt;

    // A list that ends early keeps the names before its end: the map stays installed, and those tiles can be erased.
    // The count is not trusted further than the bytes go.
    const int32_t count = in.readInt();
    if (count < 0)
        return std::nullopt;
    for (int32_t left = count; left > 0 && !in.hasFailed(); --left) {
        if (std::string name = in.readString(); IO::FileManager::staysInsideDirectory(name))
            map.datasources.front().files.push_back(std::move(name));
    }
    return map;
}

bool InstalledMapListUtils::writeInstalledMapInfo(const JobId& id, const Hierarchy::Map& map) const
{
    IO::ByteArrayOutputStream out;
    out.writeBytes(IO::asBytes(MAGIC));
    map.writeToStream(out);
    IO::writeStrings(out, map.datasources.front().files);
    return IO::FileManager::replaceFile(files_.getVersionFileNameForJob(id), out.bytes());
}

InstalledMaps InstalledMapListUtils::populateInstalledMapList() const
{
    InstalledMaps installed;
    std::vector<Hierarchy::Map>& maps = installed.list.maps;
    for (const std::string& path : recordPaths()) {
        using Outcome = IO::FileManager::FileRead::Outcome;
        const IO::FileManager::FileRead read = IO::FileManager::readWholeFile(path);
        if (read.outcome == Outcome::UNOPENED || read.outcome == Outcome::FAILED) {
            // The error may pass, and the record is all that is known of the map's tiles: a later process reads it.
            kdLogFormatMessage("offline maps: %s cannot be read now, and is kept", path.c_str());
            continue;
        }
        const auto map = parseRecord(read.bytes);
        if (!map) {
            kdRemove(path.c_str());
            continue;
        }
        // The description lists every source of the map, but only the first is what this record installed.
        const Hierarchy::Datasource& source = map->datasources.front();
        installed.index[{map->id, source.id}] = source;
        if (const auto listed = findById(maps, map->id); listed != maps.end()) {
            listed->datasources.push_back(source);
        } else {
            maps.push_back(*map);
            maps.back().datasources.resize(1);
        }
    }
    return installed;
}

void InstalledMapListUtils::eraseInstalledMapList() const
{
    for (const std::string& path : recordPaths())
        kdRemove(path.c_str());
}

void InstalledMapListUtils::eraseDownloadedMap(const JobId& id, const Worker& worker, std::function<void()> done)
{
    if (!erasures_)
        erasures_.emplace(worker);
    erasures_->run(
        [cacheDir = files_.getCacheBaseDir(),
         names = withdrawRecord(files_.getVersionFileNameForJob(id), id.datasourceId)](const Cancelled&) {
            for (const std::string& name : names)
                kdRemove((cacheDir + name).c_str());
            return true;
        },
        [done = std::move(done)](bool) { done(); });
}

std::vector<std::string> InstalledMapListUtils::recordPaths() const
{
    const std::string dir = files_.getDownloadBaseDir();
    std::vector<std::string> paths;
    for (const std::string& name : listDirectory(dir).files) {
        if (name.ends_with(JobFileUtils::RECORD_SUFFIX))
            paths.push_back(dir + name);
    }
    return paths;
}

} // namespace CacheDownload
