#pragma once

#include <string>

namespace CacheDownload {

/// The application's settings for offline maps. Asked afresh at each use, and only on the manager's thread.
/// The directories end in "/".
class AbstractConfig {
public:
    virtual ~AbstractConfig() = default;

    /// The map list is requested only while this holds.
    [[nodiscard]] virtual bool isValid() const = 0;

    // These go into the map list's URL as they are.
    [[nodiscard]] virtual std::string uuid() const = 0;
    [[nodiscard]] virtual std::string lang() const = 0;
    [[nodiscard]] virtual std::string mapListHost() const = 0;
    [[nodiscard]] virtual int version() const = 0;
    [[nodiscard]] virtual int size() const = 0;
    [[nodiscard]] virtual float scaleFactor() const = 0;

    /// The tile cache, into which maps are installed.
    [[nodiscard]] virtual std::string cacheBaseDir() const = 0;

    /// Where the jobs work and the records are kept.
    [[nodiscard]] virtual std::string downloadBaseDir() const = 0;

    /// Where the user puts archives to import.
    [[nodiscard]] virtual std::string userCacheBaseDir() const = 0;
};

} // namespace CacheDownload
