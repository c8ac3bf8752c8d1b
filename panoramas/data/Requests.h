#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/network/ServiceTask.h"
#include "panoramas/data/NodeData.h"

#include <functional>
#include <utility>

namespace StreetView {

constexpr bool PREVIEW = true;
constexpr bool NO_PREVIEW = false;

/// A request to the panorama host. Its completion runs at most once, with null after any failure, and may destroy the
/// request's owner. A preview request tells the server that the answer is for a map balloon.
template <class Result>
class PanoramaRequest : public Network::SimpleRequest {
public:
    using Completion = std::function<void(vboost::shared_ptr<Result>)>;

    /// A node's description, or one picture of its sphere: real ones have at most a few hundred kilobytes.
    static constexpr Pal::SizeCap REPLY_CAP{"panorama reply", 16 * Pal::MIB};

    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return REPLY_CAP; }

    void onFinished(int status) final
    {
        if (const Completion completion = std::exchange(completion_, nullptr))
            completion(succeeded(status) ? std::move(result_) : nullptr);
    }

protected:
    PanoramaRequest(bool preview, Completion completion) : preview_(preview), completion_(std::move(completion)) {}

    [[nodiscard]] const char* previewSuffix() const { return preview_ ? "&preview=1" : ""; }

    /// Null for a body that is of no use.
    [[nodiscard]] virtual vboost::shared_ptr<Result> read(const IO::Bytes& body) const = 0;

private:
    bool parse(const IO::Bytes& body) final
    {
        result_ = read(body);
        return result_ != nullptr;
    }

    bool preview_;
    Completion completion_;
    vboost::shared_ptr<Result> result_;
};

class NearestNodeIdByPositionRequest final : public PanoramaRequest<NodeIdData> {
public:
    NearestNodeIdByPositionRequest(const LatLon& position, bool preview, Completion completion);

    /// Degrees clockwise from north, between two places that are close together.
    static float calcDirection(const LatLon& from, const LatLon& to);

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

private:
    [[nodiscard]] vboost::shared_ptr<NodeIdData> read(const IO::Bytes& body) const override;

    LatLon position_;
};

class NodeDataByIdRequest final : public PanoramaRequest<NodeData> {
public:
    NodeDataByIdRequest(std::string id, bool preview, Completion completion);

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

private:
    [[nodiscard]] vboost::shared_ptr<NodeData> read(const IO::Bytes& body) const override;

    std::string id_;
};

/// Names one tile of a node's picture.
struct TilePlace {
    int x = 0;
    int y = 0;
    int zoom = 0;

    bool operator==(const TilePlace&) const = default;
};

/// Gives a tile's bytes as they were served.
class NodeImageForDataRequest final : public PanoramaRequest<const IO::Bytes> {
public:
    NodeImageForDataRequest(const NodeData& node, const TilePlace& tile, bool preview, Completion completion);

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

private:
    [[nodiscard]] vboost::shared_ptr<const IO::Bytes> read(const IO::Bytes& body) const override;

    std::string imageUrl_;
    TilePlace tile_;
};

} // namespace StreetView
