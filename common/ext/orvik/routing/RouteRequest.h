#pragma once

#include "common/ext/orvik/routing/RouteInterfaces.h"
#include "common/src/io/Bytes.h"
#include "common/src/network/ServiceTask.h"
#include "common/src/tasking/TaskHolder.h"

namespace Network {
class NetworkTaskRetryPolicy;
}

namespace Orvik::Routing {

/// The router knows more of each; the engine asks for these only.
enum RouteMode : int { ROUTE_MODE_DEFAULT = 1 };
enum RouteOutput : int { ROUTE_OUTPUT_DEFAULT = 1 };

/// Asks the router for the routes between two points, and has the worker read its reply. The delegate hears the outcome
/// of each submission that is not cancelled. Always owned by a shared pointer. Main thread only.
class RouteRequest final : public Network::ServiceTask, public vboost::enable_shared_from_this<RouteRequest> {
public:
    /// For a caller to attach data of its own to a build.
    class ExtraData {
    public:
        virtual ~ExtraData() = default;

        virtual void writeToStream(IO::OutputStream& /*out*/) const {}
        virtual void readFromStream(IO::InputStream& /*in*/) {}
    };

    RouteRequest(LatLon start, LatLon end, RouteType type, vboost::shared_ptr<ExtraData> extra, unsigned routeCount);

    [[nodiscard]] LatLon getStartPoint() const { return start_; }
    [[nodiscard]] LatLon getEndPoint() const { return end_; }
    [[nodiscard]] RouteType getRouteType() const { return type_; }
    [[nodiscard]] const vboost::shared_ptr<ExtraData>& getExtraData() const { return extra_; }
    [[nodiscard]] RouteMode getRouteMode() const { return mode_; }
    void setRouteMode(RouteMode mode) { mode_ = mode; }
    [[nodiscard]] RouteOutput getRouteOutput() const { return output_; }
    void setRouteOutput(RouteOutput output) { output_ = output; }
    [[nodiscard]] float getFactorPenalty() const { return factorPenalty_; }
    void setFactorPenalty(float factor) { factorPenalty_ = factor; }
    [[nodiscard]] bool isIncludesTraffic() const { return includesTraffic_; }
    void setIncludesTraffic(bool included) { includesTraffic_ = included; }
    void setSpeed(int planeUnitsPerSecond) { speed_ = planeUnitsPerSecond; }
    void setCourse(int degrees) { course_ = degrees; }
    void setRebuild(bool rebuild) { rebuild_ = rebuild; }
    void setSuppressBlocked(bool suppress) { suppressBlocked_ = suppress; }
    void setAddPointsOnTileEdge(int points) { tileEdgePoints_ = points; }
    void setDelegate(vboost::weak_ptr<RouteRequestDelegate> delegate) { delegate_ = std::move(delegate); }
    void resetDelegate() { delegate_.reset(); }

    /// Does nothing while a submission is under way.
    void submit(vboost::shared_ptr<Network::NetworkTaskRetryPolicy> policy);
    void cancel();

    [[nodiscard]] std::string getVehicleRouteNewURL() const;
    [[nodiscard]] std::string getPublicTransportRouteURL() const;

    /// The form that the router took before its protobuf replies. It is never sent.
    [[nodiscard]] std::string getVehicleRouteURL() const;

    /// Routes across a country, with their geometry and guidance, packed: real ones have at most a few megabytes.
    static constexpr Pal::SizeCap REPLY_CAP{"route reply", 32 * Pal::MIB};

    [[nodiscard]] int getPriority() const override { return Network::PRIORITY_TOP; }
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return REPLY_CAP; }
    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;
    void onBytesReceived(const std::vector<unsigned char>& bytes) override;
    void onRetried() override { body_.clear(); }
    void onFinished(int status) override;

    /// The last submission ended because there was no network, as in flight mode.
    [[nodiscard]] bool endedWithoutNetwork() const { return endedWithoutNetwork_; }

private:
    static constexpr float DEFAULT_FACTOR_PENALTY = 1.3F;

    [[nodiscard]] bool isPublicTransport() const { return type_ == ROUTE_TYPE_PUBLIC_TRANSPORT; }
    void onLoadTaskCompleted(const std::optional<Routes>& routes);
    void fail(RouteRequestDelegate::RouteBuildingError error);

    LatLon start_;
    LatLon end_;
    RouteType type_;
    vboost::shared_ptr<ExtraData> extra_;
    unsigned routeCount_;
    RouteMode mode_ = ROUTE_MODE_DEFAULT;
    RouteOutput output_ = ROUTE_OUTPUT_DEFAULT;
    float factorPenalty_ = DEFAULT_FACTOR_PENALTY;
    bool includesTraffic_ = true;
    std::optional<int> course_;
    std::optional<int> speed_;
    bool rebuild_ = false;
    bool suppressBlocked_ = true;
    std::optional<int> tileEdgePoints_;

    vboost::weak_ptr<RouteRequestDelegate> delegate_;
    bool submittable_ = true;
    bool endedWithoutNetwork_ = false;
    IO::Bytes body_;
    Tasking::TaskHolder loadTask_{true};
};

} // namespace Orvik::Routing
