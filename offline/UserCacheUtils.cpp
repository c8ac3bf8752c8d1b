#include "offline/UserCacheUtils.h"

#include "common/src/io/FileStreams.h"
#include "common/src/io/ZipFile.h"
#include "offline/Housekeeping.h"
#include "pal/core/Clock.h"
#include "pal/core/Log.h"

namespace CacheDownload::UserCacheUtils {

namespace {

Entry readEntry(const std::string& dir, const std::string& name)
{
    Entry found{dir + name, name, std::nullopt};
    const auto file = vboost::make_shared<IO::FileInputStream>();
    if (!file->init(found.path.c_str())) {
        found.unreadable = true;
        return found;
    }
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    const auto* entry =
        zip->initFor(file, Hierarchy::MAP_INFO_NAME) ? zip->findEntry(Hierarchy::MAP_INFO_NAME) : nullptr;
    const auto stream = entry ? zip->getInputStream(*entry, true) : nullptr;
    const auto description = stream ? stream->readAll() : std::nullopt;
    found.map = description ? Hierarchy::Map::parse(*description) : std::nullopt;
    found.unreadable = !found.map && file->hasReadError();
    return found;
}

} // namespace

std::vector<Entry> grabUserCaches(const std::string& dir)
{
    if (!isDirectory(dir))
        return {};
    const Pal::Nanoseconds start = Pal::now();
    std::vector<Entry> entries;
    for (const std::string& name : listDirectory(dir).files) {
        if (name.ends_with(".zip"))
            entries.push_back(readEntry(dir, name));
    }
    kdLogFormatMessage("grabUserCaches: %lf", std::chrono::duration<double>(Pal::now() - start).count());
    return entries;
}

} // namespace CacheDownload::UserCacheUtils
