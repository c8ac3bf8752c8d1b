#pragma once

namespace Network {

class HttpConnection;
struct DataChunk;

/// Observes the timing of transfers. Called on each transfer's own thread; the pointers are good during the call only.
class NetworkSpeedCollector {
public:
    virtual ~NetworkSpeedCollector() = default;

    virtual void onRequestSent(int requestId, HttpConnection* connection) = 0;
    virtual void onRequestFinished(int requestId) = 0;
    virtual void onDataChunkReceived(int requestId, DataChunk* chunk) = 0;

    /// Comes for every transfer that was started, also for one that finished.
    virtual void onRequestCanceled(int requestId) = 0;
};

} // namespace Network
