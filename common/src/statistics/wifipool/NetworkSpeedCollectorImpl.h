#pragma once

#include "common/src/location/Location.h"
#include "common/src/util/ThreadCallback.h"
#include "pal/core/Clock.h"
#include "pal/http/NetworkSpeedCollector.h"

#include <string>
#include <vector>

namespace Statistics {

/// One piece of a reply.
struct ChunkInfo {
    int64_t size = 0;
    Pal::Nanoseconds time{};
};

/// How one of the application's own requests went, and where the user was when it was sent.
struct RequestInfo {
    int id = 0;
    std::string path{};
    Location::Location location{};
    Location::LocationPrecision precision = Location::LocationPrecision::NONE;
    int64_t requestSize = 0;
    Pal::Nanoseconds sentTime{};
    std::vector<ChunkInfo> chunks{};
};

/// Records the first few requests after each `pop`. The transport reports on any thread; the reports take effect
/// later, on the thread that made the collector.
class NetworkSpeedCollectorImpl final : public Network::NetworkSpeedCollector {
public:
    static constexpr size_t MAX_RECORDS = 10;

    void onRequestSent(int requestId, Network::HttpConnection* connection) override;
    void onDataChunkReceived(int requestId, Network::DataChunk* chunk) override;

    /// A record is handed out whatever became of its request.
    void onRequestFinished(int /*requestId*/) override {}
    void onRequestCanceled(int /*requestId*/) override {}

    /// In the order of first sending. Pieces that come for these requests afterwards are not recorded.
    [[nodiscard]] std::vector<RequestInfo> pop();

private:
    void onRequestSentImpl(RequestInfo record);
    void onChunkReceivedImpl(int requestId, const ChunkInfo& piece);
    [[nodiscard]] RequestInfo* findRequestInfo(int requestId);

    std::vector<RequestInfo> records_;
    Util::ThreadCallback ownThread_;
};

} // namespace Statistics
