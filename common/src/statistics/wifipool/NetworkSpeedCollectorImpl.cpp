#include "common/src/statistics/wifipool/NetworkSpeedCollectorImpl.h"

#include "common/src/location/LocationManager.h"
#include "pal/http/HttpConnection.h"
#include "pal/http/HttpResponse.h"

#include <algorithm>
#include <utility>

namespace Statistics {

void NetworkSpeedCollectorImpl::onRequestSent(int requestId, Network::HttpConnection* connection)
{
    RequestInfo record{.id = requestId,
                       .path = connection->getRequestPath(),
                       .requestSize = static_cast<int64_t>(connection->getRequestSize()),
                       .sentTime = Pal::now()};
    if (const auto* manager = Location::LocationManager::existingInstance()) {
        record.location = manager->getLastLocation();
        record.precision = manager->getPrecision();
    }
    ownThread_.post([this, record = std::move(record)] { onRequestSentImpl(record); });
}

void NetworkSpeedCollectorImpl::onDataChunkReceived(int requestId, Network::DataChunk* chunk)
{
    const ChunkInfo piece{.size = std::ssize(chunk->bytes), .time = Pal::now()};
    ownThread_.post([this, requestId, piece] { onChunkReceivedImpl(requestId, piece); });
}

std::vector<RequestInfo> NetworkSpeedCollectorImpl::pop()
{
    return std::exchange(records_, {});
}

void NetworkSpeedCollectorImpl::onRequestSentImpl(RequestInfo record)
{
    if (RequestInfo* earlier = findRequestInfo(record.id))
        *earlier = std::move(record);
    else if (records_.size() < MAX_RECORDS)
        records_.push_back(std::move(record));
}

void NetworkSpeedCollectorImpl::onChunkReceivedImpl(int requestId, const ChunkInfo& piece)
{
    if (RequestInfo* record = findRequestInfo(requestId))
        record->chunks.push_back(piece);
}

RequestInfo* NetworkSpeedCollectorImpl::findRequestInfo(int requestId)
{
    const auto found = std::ranges::find(records_, requestId, &RequestInfo::id);
    return found == records_.end() ? nullptr : &*found;
}

} // namespace Statistics
