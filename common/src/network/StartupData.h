#pragma once

#include "common/src/util/Singleton.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace Startup {

/// What the start-up exchange yields and every other request needs: the hosts and the client's identity.
/// Written on the main thread; any thread may read.
class StartupData final : public Util::Singleton<StartupData> {
public:
    static constexpr const char* REQUEST_PATH = "startup";

    static constexpr const char* HOST_DEFAULT = "default";
    static constexpr const char* HOST_STARTUP = "startup";
    static constexpr const char* HOST_TILES = "tiles";
    static constexpr const char* HOST_STREETVIEW = "streetview";
    static constexpr const char* HOST_GEOCODE = "geocode";
    static constexpr const char* HOST_MAP_RESOURCES = "mapresources";
    static constexpr const char* HOST_TRAFFIC_COLLECT = "trafficcollect";
    static constexpr const char* HOST_TRAFFIC_GET = "trafficget";
    static constexpr const char* HOST_AGREEMENT = "agreement";
    static constexpr const char* HOST_VOICE = "voice";
    static constexpr const char* HOST_USERPOI_GET = "userpoiget";
    static constexpr const char* HOST_USERPOI_CATS = "userpoicats";
    static constexpr const char* HOST_ROUTER = "router";
    static constexpr const char* HOST_SEARCH = "search";
    static constexpr const char* HOST_FEEDBACK = "feedback";
    static constexpr const char* HOST_CELLID = "cellid";
    static constexpr const char* HOST_VOSI = "vosi";

    StartupData();

    /// The base URL of a host type, ending in "/"; the default host for a type that is not known.
    [[nodiscard]] std::string getHost(const std::string& type) const;
    /// A URL that holds a space or a control character is refused, with a log line, and the type keeps its host.
    void setHost(const std::string& type, std::string url);

    /// Empty until the server has issued one.
    [[nodiscard]] std::string getUuid() const { return get(uuid_); }
    void setUuid(std::string uuid) { set(uuid_, std::move(uuid)); }

    /// getUuid() as it goes into a URL.
    [[nodiscard]] std::string getEncodedUuid() const;

    /// Language and region, as in "en-GB", as they were when the process started.
    [[nodiscard]] const std::string& getLang() const { return lang_; }

    /// True from the first completed exchange on.
    [[nodiscard]] bool isLoaded() const { return loaded_; }
    void setLoaded() { loaded_ = true; }

    [[nodiscard]] std::string getVoiceAsrUrl() const { return get(voiceAsrUrl_); }
    void setVoiceAsrUrl(std::string url) { set(voiceAsrUrl_, std::move(url)); }
    [[nodiscard]] std::string getVoiceLoggingUrl() const { return get(voiceLoggingUrl_); }
    void setVoiceLoggingUrl(std::string url) { set(voiceLoggingUrl_, std::move(url)); }

private:
    [[nodiscard]] std::string get(const std::string& field) const;
    void set(std::string& field, std::string value);

    const std::string lang_;
    std::atomic<bool> loaded_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> hosts_;
    std::string uuid_;
    std::string voiceAsrUrl_;
    std::string voiceLoggingUrl_;
};

} // namespace Startup
