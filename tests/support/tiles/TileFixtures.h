#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/tiles/InternalTileRequest.h"
#include "common/src/tiles/Tile.h"
#include "common/src/tiles/TileManager.h"

#include <iosfwd>
#include <string>

namespace Orvik {

std::ostream& operator<<(std::ostream& stream, const TileID& id);

} // namespace Orvik

namespace Testing {

struct HeaderFields {
    int version = 0;
    int scale = 100;
    uint32_t size = 1;
};

/// A header, whose checksum is the bytes 0xF0 to 0xFF, and the payload.
IO::Bytes tileBlob(IO::ByteSpan payload, const HeaderFields& fields = {});

/// A metadata document with that XML in "features", after "features", and in the list of geo objects.
std::string metadataXml(const std::string& features, const std::string& settings = {}, const std::string& objects = {});

/// A geo object that describes an urban stop.
std::string stopXml(const std::string& id, const std::string& position = "20 52", const std::string& transports = {});

/// Empty when the blob does not decode.
vboost::shared_ptr<Tile> decodeTile(const Orvik::TileID& id, const IO::Bytes& blob);

/// A stage or manager that only remembers what it was given, and reports what the test tells it to.
template <class Interface>
class ScriptedSource : public Interface {
public:
    using typename Interface::RequestPtr;
    using typename Interface::Requests;

    void addToLoadingQueue(const RequestPtr& request) override { queued.push_back(request); }
    void cancelAllLoadingRequests() override { queued.clear(); }
    void flushLoadingQueue() override {}

    void cancelLoadingRequests(const Requests& requests) override
    {
        for (const RequestPtr& request : requests)
            std::erase(queued, request);
    }

    [[nodiscard]] std::vector<Orvik::TileID> queuedIds() const
    {
        std::vector<Orvik::TileID> ids;
        for (const RequestPtr& request : queued)
            ids.push_back(request->id);
        return ids;
    }

    /// Takes the oldest request out of the queue.
    RequestPtr take()
    {
        RequestPtr request = queued.at(0);
        queued.erase(queued.begin());
        return request;
    }

    void report(const RequestPtr& request) { this->ready({request}); }

    Requests queued;
};

class ScriptedTileManager final : public ScriptedSource<Orvik::TileManager> {
public:
    void clearCache(ClearCallback, int) override {}
    void calcCacheSize(SizeCallback) override {}

    /// Reports the oldest request, which stays queued only after `OUTDATED`.
    void finish(Orvik::TileLoadingResult result, vboost::shared_ptr<Tile> tile = {});
};

} // namespace Testing
