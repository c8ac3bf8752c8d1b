#include "offline/UserCacheUtils.h"

#include "common/src/io/FileManager.h"
#include "common/src/io/ZipFile.h"
#include "offline/Housekeeping.h"
#include "pal/core/Clock.h"
#include "pal/core/Log.h"

namespace CacheDownload::UserCacheUtils {

namespace {

std::optional<Hierarchy::Map> readDescription(const std::string& path)
{
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    const auto* entry =
        zip->init(IO::FileManager::openInput(path)) ? zip->findEntry(Hierarchy::MAP_INFO_NAME) : nullptr;
    const auto stream = entry ? zip->getInputStream(*entry, true) : nullptr;
    const auto description = stream ? stream->readAll() : std::nullopt;
    return description ? Hierarchy::Map::parse(*description) : std::nullopt;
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
            entries.push_back({dir + name, name, readDescription(dir + name)});
    }
    kdLogFormatMessage("grabUserCaches: %lf", std::chrono::duration<double>(Pal::now() - start).count());
    return entries;
}

} // namespace CacheDownload::UserCacheUtils
