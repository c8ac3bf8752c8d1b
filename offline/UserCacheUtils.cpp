/*
 * Lists the user's folder, looks for a map description inside the zip archives there, and returns
 * those that hold a map or could not be read this time. grabUserCaches hands the listed names to
 * lookAt, which calls readEntry unless the file is known and unchanged, and passOver notes and
 * logs what stays behind. That memory is keyed by full path and lasts from call to call, so the
 * same Finder has to be used each time.
 */
#include "offline/UserCacheUtils.h"

#include "common/src/io/FileStatus.h"
#include "common/src/io/FileStreams.h"
#include "common/src/io/ZipFile.h"
#include "offline/Housekeeping.h"
#include "pal/core/Clock.h"
#include "pal/core/Log.h"

#include <set>

namespace CacheDownload::UserCacheUtils {

namespace {

constexpr std::string_view ARCHIVE_SUFFIX = ".zip";
constexpr const char* TOO_LONG = "its name is too long to come back from where the archive would wait";

// A reading ends in one of three ways: the entry has a map, the entry is unreadable, or notAMap
// gives the reason.
struct Reading {
    Entry entry;
    const char* notAMap = nullptr; ///< Why the file is no map archive, where it was read and is not.
};

Reading readEntry(const std::string& dir, const std::string& name)
{
    Reading reading{{dir + name, name, std::nullopt}};
    Entry& found = reading.entry;
    const auto file = vboost::make_shared<IO::FileInputStream>();
    if (!file->init(found.path.c_str())) {
        found.unreadable = true;
        return reading;
    }
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    const bool opened = zip->initFor(file, Hierarchy::MAP_INFO_NAME);
    const auto* entry = opened ? zip->findEntry(Hierarchy::MAP_INFO_NAME) : nullptr;
    const auto stream = entry ? zip->getInputStream(*entry, true) : nullptr;
    const auto description = stream ? stream->readAll() : std::nullopt;
    found.map = description ? Hierarchy::Map::parse(*description) : std::nullopt;
    // Asked after all the reads: a failed medium looks like a damaged archive until here, and must
    // not get the file passed over for good.
    found.unreadable = !found.map && file->hasReadError();
    if (!found.map && !found.unreadable) {
        reading.notAMap = !opened  ? "it is not a zip archive"
                          : !entry ? "it holds no map description"
                                   : "its map description names no map to install";
    }
    return reading;
}

} // namespace

std::vector<Entry> Finder::grabUserCaches(const std::string& dir, const std::string& waitingDir)
{
    // Returns before the memory is trimmed, so a folder that is away for a while does not make its
    // files be reported again.
    if (!isDirectory(dir))
        return {};
    const Pal::Nanoseconds start = Pal::now();
    std::vector<Entry> entries;
    std::set<std::string> present;
    const DirectoryListing listing = listDirectory(dir);
    for (const std::string& name : listing.files) {
        if (!name.ends_with(ARCHIVE_SUFFIX))
            continue;
        present.insert(dir + name);
        if (std::optional<Entry> entry = lookAt(dir, waitingDir, name))
            entries.push_back(std::move(*entry));
    }
    // Links, pipes and what cannot be examined now are passed over at once, and so are names too long to be examined.
    for (const std::string& name : listing.unexamined) {
        if (!name.ends_with(ARCHIVE_SUFFIX))
            continue;
        present.insert(dir + name);
        if (!FileMoveJob::canComeHome(dir, waitingDir, name))
            passOver(dir + name, std::nullopt, TOO_LONG);
    }
    // A file that has gone is forgotten: one that comes under its name later is a new one.
    std::erase_if(passedOver_, [&](const auto& passed) { return !present.contains(passed.first); });
    kdLogFormatMessage("grabUserCaches: %lf", std::chrono::duration<double>(Pal::now() - start).count());
    return entries;
}

std::optional<Entry> Finder::lookAt(const std::string& dir, const std::string& waitingDir, const std::string& name)
{
    const std::string path = dir + name;
    const std::optional<KDStat> stat = IO::statOf(path);
    if (!stat)
        return std::nullopt;
    // Taken before the file is read, so a change during the reading shows as a new stamp next
    // time. An archive seen half copied at 4096 bytes is passed over, and read again once its size
    // is 9000.
    const Stamp stamp{stat->size, stat->modificationTime, stat->modificationNanoseconds};
    if (!FileMoveJob::canComeHome(dir, waitingDir, name)) {
        passOver(path, stamp, TOO_LONG);
        return std::nullopt;
    }
    if (const auto passed = passedOver_.find(path); passed != passedOver_.end() && passed->second == stamp)
        return std::nullopt;

    Reading reading = readEntry(dir, name);
    if (reading.notAMap) {
        passOver(path, stamp, reading.notAMap);
        return std::nullopt;
    }
    passedOver_.erase(path);
    return std::move(reading.entry);
}

void Finder::passOver(const std::string& path, std::optional<Stamp> stamp, const char* reason)
{
    const auto [passed, isNew] = passedOver_.try_emplace(path, stamp);
    // Two empty stamps compare equal, so a file that cannot be examined is also logged once. A
    // changed stamp is stored and logged anew.
    if (!isNew && passed->second == stamp)
        return;
    passed->second = stamp;
    kdLogFormatMessage("offline maps: %s is not imported, and stays as it is: %s", path.c_str(), reason);
}

} // namespace CacheDownload::UserCacheUtils
