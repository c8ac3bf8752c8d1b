/*
 * Writes, reads back and deletes a stored route set, using the flag file to mark the set as
 * complete. Storing writes the flag last and removal deletes it first, so an interruption of a
 * first store or of a removal leaves a set without a flag, which `restore` ignores.
 */
#include "common/ext/orvik/routing/RouteFiles.h"

#include "common/ext/orvik/routing/model/StoredRecords.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/MemoryStreams.h"
#include "common/src/util/Logger.h"
#include "pal/fs/File.h"

namespace Orvik::Routing {

void RouteFiles::store(const RouteInfo& info) const
{
    if (info.getRoutes().empty())
        return;
    IO::ByteArrayOutputStream content;
    info.writeToStream(content);
    if (IO::FileManager::replaceFile(routePath_, content.bytes()))
        IO::FileManager::openOutput(flagPath_);
    else
        Logger::log(Logger::LEVEL_ERROR, "RouteController.SaveRouteTask::runTask()[Could not open file: %s]",
                    routePath_.c_str());
}

vboost::shared_ptr<RouteInfo> RouteFiles::restore() const
{
    if (!IO::FileManager::openInput(flagPath_))
        return nullptr;
    const std::optional<IO::Bytes> content = IO::FileManager::readFile(routePath_);
    // The content is already in memory. Removing the files before parsing means that a damaged set
    // is not tried again at the next start.
    remove();
    if (!content) {
        Logger::log(Logger::LEVEL_ERROR,
                    "RouteController. RestoreRouteTask::runTask()[routes not found, although flag file exists]");
        return nullptr;
    }
    IO::ByteArrayInputStream in(*content);
    // The stream is asked afterwards, because a failed read may still have produced an object.
    auto info = readShared<RouteInfo>(in);
    if (!in.hasFailed())
        return info;
    Logger::log(Logger::LEVEL_ERROR, "RouteController. RestoreRouteTask::runTask()[the stored routes are damaged]");
    return nullptr;
}

void RouteFiles::remove() const
{
    kdRemove(flagPath_.c_str());
    kdRemove(routePath_.c_str());
}

} // namespace Orvik::Routing
