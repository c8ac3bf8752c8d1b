#pragma once

#include "offline/AbstractConfig.h"
#include "tests/support/Service.h"

namespace Testing {

/// A configuration of offline maps whose answers the test sets.
struct OfflineConfig final : CacheDownload::AbstractConfig {
    [[nodiscard]] bool isValid() const override { return true; }
    [[nodiscard]] std::string uuid() const override { return uuidText; }
    [[nodiscard]] std::string lang() const override { return language; }
    [[nodiscard]] std::string mapListHost() const override { return host; }
    [[nodiscard]] int version() const override { return 2; }
    [[nodiscard]] int size() const override { return 128; }
    [[nodiscard]] float scaleFactor() const override { return 2; }
    [[nodiscard]] std::string cacheBaseDir() const override { return cache; }
    [[nodiscard]] std::string downloadBaseDir() const override { return downloads; }
    [[nodiscard]] std::string userCacheBaseDir() const override { return "/removable/inbox/"; }

    std::string uuidText = "u";
    std::string language = "en-GB";
    std::string host;
    std::string cache = "/data/cache/";
    std::string downloads = "/data/downloads/";
};

/// Has the service serve an archive, with ranges, under that name, and returns its URL.
std::string serveArchive(const Service& service, std::string_view archive, const char* name = "map.zip");

/// Has the service list no maps until a test offers some. Otherwise the service draws its whole town for the first list
/// it is asked for, on every core and for seconds, which goes on after a short test has ended: the process then exits
/// amid the JDK's font warnings and can cut one from the stack that marks it as the JDK's.
void offerNoMaps(const Service& service);

/// Bytes that do not compress; the same for the same size.
std::string noise(std::size_t size);

/// The same bytes with the middle one changed: of the same size, and another file.
std::string withOneByteChanged(std::string bytes);

} // namespace Testing
