#pragma once

#include "common/src/tiles/Tile.h"
#include "pal/core/SizeCap.h"

#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace Transport {

/// A stop of urban public transport.
struct Station {
    std::string type;
    std::string id;
    std::string name;
    /// Part of the record that Java reads; metadata tiles leave it empty.
    std::string extra;
    /// World coordinates.
    int x = 0;
    int y = 0;
    /// The names of the routes that serve the stop, by type of transport.
    std::map<std::string, std::vector<std::string>> transports;
};

using Stations = std::vector<vboost::shared_ptr<Station>>;

} // namespace Transport

/// A tile that tells what the service offers in its square, and lists the stops there.
class MetaData final : public Tile {
public:
    /// The numbers cross JNI.
    enum Feature : int {
        FEATURE_ROUTING = 0,
        FEATURE_ROUTING_PUBLIC_TRANSPORT = 1,
        FEATURE_ROUTE_GUIDANCE = 2,
        FEATURE_STREET_VIEW = 3,
        FEATURE_VECTOR_MAP = 4,
        FEATURE_GPS_BUSES = 5,
    };

    /// What the document may unpack to. A real one has some kilobytes: the features and a few stops.
    static constexpr Pal::SizeCap UNPACKED_CAP{"tile metadata", 8 * Pal::MIB};

    bool initFromStream(IO::InputStream* stream) override;

    /// Nothing is drawn, so nothing fades in.
    bool initFromMainThread() override { return true; }

    /// False for a number that is no feature.
    [[nodiscard]] bool isFeatureAvailable(Feature feature) const;

    /// The voice-recognition setting; empty if the square has none.
    [[nodiscard]] const std::string& getAsr() const { return asr_; }
    [[nodiscard]] const Transport::Stations& getStations() const { return stations_; }

private:
    void parseStations(const TiXmlElement* collection);

    uint32_t features_ = 0;
    std::string asr_;
    Transport::Stations stations_;
};
