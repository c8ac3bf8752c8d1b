#pragma once

#include "common/src/network/NetworkManager.h"
#include "pal/http/HttpResponse.h"
#include "pal/http/NetworkSpeedCollector.h"

#include <atomic>

namespace Testing {

/// Counts the transfers of the tasks submitted while it lives, as the threads that run them hear them. Once a body
/// byte of an attempt has been heard, so has its reply's head.
class TransferWatch final : public Network::NetworkSpeedCollector {
public:
    [[nodiscard]] static vboost::shared_ptr<TransferWatch> start()
    {
        auto watch = vboost::make_shared<TransferWatch>();
        Network::NetworkManager::getInstance()->setNetworkSpeedCollector(watch);
        return watch;
    }

    [[nodiscard]] int started() const { return started_; }
    [[nodiscard]] int ended() const { return ended_; }

    /// Of the attempt that started last.
    [[nodiscard]] std::size_t bytes() const { return bytes_; }

    void onRequestSent(int, Network::HttpConnection*) override
    {
        bytes_ = 0;
        ++started_;
    }
    void onRequestFinished(int) override { ++ended_; }
    void onDataChunkReceived(int, Network::DataChunk* chunk) override { bytes_ += chunk->bytes.size(); }
    void onRequestCanceled(int) override {}

private:
    std::atomic<int> started_ = 0;
    std::atomic<int> ended_ = 0;
    std::atomic<std::size_t> bytes_ = 0;
};

} // namespace Testing
