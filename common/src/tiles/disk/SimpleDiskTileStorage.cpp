/*
 * Maps each tile to a path of its own and reads or replaces that file whole, with no index and no
 * state kept between calls.
 */
#include "common/src/tiles/disk/SimpleDiskTileStorage.h"

#include "common/src/io/FileManager.h"
#include "pal/core/Text.h"

namespace Orvik::Manager::Disk {

namespace {

constexpr const char* DIRECTORY = "/tmp//simple_cache";

} // namespace

std::string SimpleDiskTileStorage::constructPath(const TileID& id)
{
    // Zoom 10, x 5 and y 7 in layer 1 give "/tmp//simple_cache/1/10_5_7.cache".
    return Text::format("%s/%i/%i_%i_%i.cache", DIRECTORY, id.layer, id.zoom, id.x, id.y);
}

void SimpleDiskTileStorage::read(const InternalTileRequests& requests)
{
    for (const auto& request : requests) {
        auto bytes = IO::FileManager::readFile(constructPath(request->id));
        // A file that cannot be read counts as NOT_FOUND, never as FAILED. A request that only
        // checks still reads the file but gets no result.
        request->status = bytes ? TileStatus::FOUND : TileStatus::NOT_FOUND;
        if (bytes && !request->onlyCheck)
            request->result = vboost::make_shared<InternalResultImpl>(std::move(*bytes));
    }
}

void SimpleDiskTileStorage::write(const DiskTileWriteRequests& requests)
{
    for (const auto& request : requests)
        IO::FileManager::replaceFile(constructPath(request->id), request->result->bytes());
}

void SimpleDiskTileStorage::erase(int)
{
    kdRmdirAllVRL(DIRECTORY);
}

} // namespace Orvik::Manager::Disk
