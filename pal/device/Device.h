#pragma once

#include <optional>
#include <string>

// What the Java side knows about the phone and answers at once. Any thread that has a JNIEnv may ask; where Java cannot
// be reached or throws, the answer is zero, false or empty.

/// The account authorisation that the Java side holds.
struct KDAuthPairVRL {
    std::string first;
    std::string second;
};

[[nodiscard]] int kdGetNetworkReachabilityStatusVRL();
[[nodiscard]] float kdDotsPerInchVRL();

[[nodiscard]] bool kdIsDeviceIdSupportedVRL();
[[nodiscard]] std::optional<std::string> kdGetDeviceIdVRL();
void kdSetDeviceIdVRL(const std::string& id);

[[nodiscard]] std::optional<KDAuthPairVRL> kdGetAuthPairVRL();

/// Java is asked until it gives a text that is not empty, which is then kept for the life of the process.
[[nodiscard]] std::string kdLocaleGetLangVRL();
[[nodiscard]] std::string kdLocaleGetRegionVRL();
