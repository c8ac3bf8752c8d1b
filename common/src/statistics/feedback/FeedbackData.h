#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/location/Location.h"
#include "common/src/location/Wireless.h"
#include "pal/core/Clock.h"

#include <string>

namespace IO {
class InputStream;
}

namespace Statistics::Feedback {

/// A problem report that the user composed.
struct FeedbackData {
    struct MapView {
        int32_t layerId = 0;
        float latitude = 0;
        float longitude = 0;
        int32_t zoom = 0;
    };

    FeedbackData() = default;

    /// Reads Java's record (docs/formats/statistics.md). From a field that does not fit, all keep their defaults.
    explicit FeedbackData(IO::InputStream& record);

    int32_t clientId = 0;
    int64_t freeMemory = 0;
    MapView mapView;
    bool sendAutojams = false;
    int64_t heap = 0;
    std::string phoneMake;
    std::string phoneModel;
    std::string userComment;
    IO::Bytes voice;
    std::string reportUrl;
    std::string login;
    IO::Bytes screen;
    int32_t build = 0;
    IO::Bytes logData;
    std::string reportClass;
    int32_t voiceFrequency = 0;
    std::string oauthToken;

    // What the engine adds when the report's turn comes.
    KDTm time;
    Location::RawLocation position;
    Wireless::TelephonyNetworkInfo cell;
    Wireless::WifiScanResults wifiNetworks;
};

} // namespace Statistics::Feedback
