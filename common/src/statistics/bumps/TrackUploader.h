#pragma once

#include "common/src/statistics/Upload.h"
#include "common/src/statistics/bumps/Track.h"

namespace Bumps {

/// Sends one track, dated at its construction.
class TrackUploadRequest final : public Statistics::Upload {
public:
    TrackUploadRequest(Track track, std::string uuid, std::string url);

    [[nodiscard]] bool isReadyToPerform() const override { return true; }
    [[nodiscard]] int getPriority() const override { return Network::PRIORITY_LOW; }
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

    /// Of readings that share a time, only the last is written.
    [[nodiscard]] static std::string serializeTrack(const Track& track);

private:
    [[nodiscard]] std::string buildUrl(uint32_t packetId) const;

    Track track_;
    std::string uuid_;
    std::string url_;
    KDtimeVRL sendTime_ = 0;
};

/// Retries any number of times, until a moment of the wall clock.
class TrackUploaderRetryPolicy final : public Network::NetworkTaskBasicRetryPolicy {
public:
    explicit TrackUploaderRetryPolicy(KDtime deadline);

    [[nodiscard]] bool isNeedRetry() const override;

private:
    KDtime deadline_;
};

struct TrackUploader {
    /// Ignores an empty track. Nobody keeps the upload, so nothing cancels it.
    void sendTrack(Track track) const;

    std::string uuid;
    std::string url;
    std::chrono::seconds errorTimeout{};
};

} // namespace Bumps
