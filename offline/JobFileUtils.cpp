#include "offline/JobFileUtils.h"

namespace CacheDownload {

namespace {

constexpr const char* STATE_FILE = "state.dat";

std::string nameOf(const JobId& id)
{
    return std::to_string(id.mapId) + '_' + std::to_string(id.datasourceId);
}

} // namespace

std::string JobFileUtils::getStateFileName() const
{
    return getDownloadBaseDir() + STATE_FILE;
}

std::string JobFileUtils::getUserCacheBaseDir() const
{
    return getDownloadBaseDir() + "usercache/";
}

std::string JobFileUtils::getVersionFileNameForJob(const JobId& id) const
{
    return getDownloadBaseDir() + nameOf(id) + RECORD_SUFFIX;
}

JobPaths JobFileUtils::getJobPaths(const JobId& id, int version) const
{
    const std::string job = nameOf(id) + '_' + std::to_string(version);
    const std::string dir = getDownloadBaseDir() + job + '/';
    return {dir,
            dir + "extract/",
            dir + nameOf(id) + ".zip",
            dir + STATE_FILE,
            dir + "import.dat",
            dir + "files.dat",
            dir + "origin.dat",
            dir + "imported.zip",
            getUserCacheBaseDir(),
            "map_" + job + ".zip"};
}

} // namespace CacheDownload
