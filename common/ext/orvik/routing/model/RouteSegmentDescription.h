#pragma once

#include "common/src/math/Color.h"
#include "pal/vboost/unordered.h"
#include "pal/vboost/vboost.h"

#include <string>
#include <vector>

namespace IO {
class InputStream;
class OutputStream;
} // namespace IO

namespace Orvik {
class VMapsMLPTTransport;
}

namespace Orvik::Routing {

/// The numbers are stored and cross JNI. NONE marks the segments of a vehicle route.
enum class RouteSegmentType : int32_t { NONE, WALK, WAIT, TRANSFER, UNDERGROUND, GROUND_TRANSPORT, TAXI, OTHER };

/// How a segment is drawn and, on public transport, what the leg is. Vehicle segments keep the defaults.
class RouteSegmentDescription {
public:
    using Transports = std::vector<vboost::shared_ptr<VMapsMLPTTransport>>;
    using TransportNames = vboost::unordered_map<std::string, std::vector<std::string>>;

    static constexpr const char* BUS_KEY = "ORVRouteSegmentDescriptionBusTransportType";
    static constexpr const char* TROLLEYBUS_KEY = "ORVRouteSegmentDescriptionTrolleybusTransportType";
    static constexpr const char* TRAMWAY_KEY = "ORVRouteSegmentDescriptionTramwayTransportType";
    static constexpr const char* MINIBUS_KEY = "ORVRouteSegmentDescriptionMinibusTransportType";

    [[nodiscard]] Math::Color getColor() const { return color_; }
    void setColor(Math::Color color) { color_ = color; }
    [[nodiscard]] Math::Color getColorNightMode() const { return nightColor_; }
    void setColorNightMode(Math::Color color) { nightColor_ = color; }
    [[nodiscard]] RouteSegmentType getSegmentType() const { return type_; }
    void setSegmentType(RouteSegmentType type) { type_ = type; }
    [[nodiscard]] int64_t getTimeInNanoSeconds() const { return timeNs_; }
    void setTimeInNanoSeconds(int64_t time) { timeNs_ = time; }
    [[nodiscard]] uint32_t getDistance() const { return distanceMetres_; }
    void setDistance(uint32_t metres) { distanceMetres_ = metres; }
    [[nodiscard]] std::vector<std::string>& getStations() { return stations_; }

    /// Of an underground leg.
    [[nodiscard]] Math::Color getLineColor() const { return lineColor_; }
    void setLineColor(Math::Color color) { lineColor_ = color; }
    [[nodiscard]] const std::string& getLineName() const { return lineName_; }
    void setLineName(std::string name) { lineName_ = std::move(name); }

    /// The lines that serve a leg on the ground.
    [[nodiscard]] const Transports& getTransports() const { return transports_; }
    void setTransports(Transports transports);

    /// Their names by kind of vehicle, under the keys above. Asking for a key enters it.
    [[nodiscard]] const TransportNames& getInternalTransports() const { return transportNames_; }
    std::vector<std::string>& getTransportNames(const std::string& key) { return transportNames_[key]; }
    void addTransport(const std::string& name, const std::string& key) { transportNames_[key].push_back(name); }

    /// Adds the names of the lines to those already there; `setTransports` starts the map afresh.
    void initTransportMap();

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);

private:
    static constexpr Math::Color DEFAULT_COLOR{0, 0, 255, 127};
    static constexpr Math::Color DEFAULT_NIGHT_COLOR{0, 30, 255, 191};

    Math::Color color_ = DEFAULT_COLOR;
    Math::Color nightColor_ = DEFAULT_NIGHT_COLOR;
    RouteSegmentType type_ = RouteSegmentType::NONE;
    Math::Color lineColor_ = DEFAULT_COLOR;
    std::string lineName_;
    int64_t timeNs_ = 0;
    uint32_t distanceMetres_ = 0;
    std::vector<std::string> stations_;
    Transports transports_;
    TransportNames transportNames_;
};

} // namespace Orvik::Routing
