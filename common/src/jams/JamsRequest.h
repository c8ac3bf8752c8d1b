#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/math/Vertex.h"
#include "common/src/network/ServiceTask.h"

#include <functional>
#include <optional>

class JamsStyles;
class UrlBuilder;

namespace Network::Requests {

/// A GET from the traffic server whose body is handed on as it came.
class TrafficRequest : public ServiceTask {
public:
    /// Gets nothing when no whole body arrived.
    using Callback = std::function<void(std::optional<IO::Bytes> body)>;

    /// The jams of a view, or the styles; packed, and inflated again by their readers. Real ones have a few hundred
    /// kilobytes at most.
    static constexpr Pal::SizeCap REPLY_CAP{"jams reply", 16 * Pal::MIB};

    [[nodiscard]] Pal::SizeCap getReplyCap() const final { return REPLY_CAP; }

    void onBytesReceived(const std::vector<unsigned char>& bytes) final { body_ = bytes; }
    void onRetried() final { body_.reset(); }
    void onFinished(int status) final;

protected:
    TrafficRequest(bool hd, Callback onCompleted) : hd_(hd), onCompleted_(std::move(onCompleted)) {}

    /// Every URL starts with the uuid and ends with the scale factor.
    [[nodiscard]] static UrlBuilder beginUrl(const char* path);
    [[nodiscard]] vboost::shared_ptr<HttpRequest> finishUrl(UrlBuilder url) const;

private:
    bool hd_;
    Callback onCompleted_;
    std::optional<IO::Bytes> body_;
};

class JamsStylesRequest final : public TrafficRequest {
public:
    JamsStylesRequest(bool hd, Callback onCompleted) : TrafficRequest(hd, std::move(onCompleted)) {}

    [[nodiscard]] vboost::shared_ptr<HttpRequest> issueRequest() const override;
};

/// Asks for the jams of a world rectangle at one zoom.
class JamsRequest final : public TrafficRequest {
public:
    /// Is held back until `styles` have loaded; they must last until it has finished or is cancelled.
    JamsRequest(const Vertex2i& topLeft, const Vertex2i& bottomRight, int zoom, bool hd, const JamsStyles& styles,
                Callback onCompleted);

    [[nodiscard]] bool isReadyToPerform() const override;
    [[nodiscard]] vboost::shared_ptr<HttpRequest> issueRequest() const override;

    /// The packet id, by which the server checks a request. The key is the client's uuid.
    [[nodiscard]] static uint32_t calcJamsPacketCRC(int left, int top, int right, int bottom, int zoom,
                                                    std::string_view key);

private:
    Vertex2i topLeft_;
    Vertex2i bottomRight_;
    int zoom_;
    const JamsStyles& styles_;
};

} // namespace Network::Requests
