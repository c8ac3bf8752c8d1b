#pragma once

#include "pal/vboost/vboost.h"

#include <span>
#include <string>
#include <vector>

class UrlBuilder;

namespace Location {
struct RawLocation;
}

namespace Wireless {
class TelephonyNetworkInfo;
class WifiScanResult;
} // namespace Wireless

namespace Statistics {

struct ChunkInfo;
struct RequestInfo;

/// An element of the wifi-pool document (docs/formats/statistics.md), which has a layout of its own.
class NetworkCollectorNode {
public:
    using SharedPtr = vboost::shared_ptr<NetworkCollectorNode>;

    virtual ~NetworkCollectorNode() = default;

    void addChild(SharedPtr child) { children_.push_back(std::move(child)); }

    template <class Tag, class... Args>
    void add(const Args&... args)
    {
        addChild(vboost::make_shared<Tag>(args...));
    }

    [[nodiscard]] bool hasChildren() const { return !children_.empty(); }
    void clearChildren() { children_.clear(); }

    /// Prints the element and all below it.
    void appendContent(std::string& out) const;

protected:
    /// The attributes and the text are markup, escaped already.
    explicit NetworkCollectorNode(const char* name, std::string attributes = {}, std::string text = {});

    virtual void appendNodeTagText(std::string& out) const { out += attributes_; }

private:
    const char* name_;
    std::string attributes_;
    std::string text_;
    std::vector<SharedPtr> children_;
};

/// The root. It says who is sending, and its children are the chunks that wait for the next upload.
class WifiPoolTag final : public NetworkCollectorNode {
public:
    WifiPoolTag() : NetworkCollectorNode("wifipool") {}

    void appendParams(UrlBuilder& url) const;

    std::string uuid;
    std::string appVersion;
    std::string appPlatform;
    std::string clid = "0";
    std::string manufacturer;
    std::string model;

private:
    void appendNodeTagText(std::string& out) const override;
};

/// Dated at its construction.
struct ChunkTag final : NetworkCollectorNode {
    ChunkTag(const char* type, const char* connection);
};

struct GpsDataTag final : NetworkCollectorNode {
    explicit GpsDataTag(const Location::RawLocation& fix);
};

struct RequestTimingsTag final : NetworkCollectorNode {
    explicit RequestTimingsTag(std::span<const RequestInfo> records);
};

struct RequestInfoTag final : NetworkCollectorNode {
    explicit RequestInfoTag(const RequestInfo& record);
};

struct UploadedTag final : NetworkCollectorNode {
    explicit UploadedTag(const RequestInfo& record);
};

struct DownloadedTag final : NetworkCollectorNode {
    DownloadedTag(const RequestInfo& record, const ChunkInfo& piece);
};

struct CellInfosTag final : NetworkCollectorNode {
    CellInfosTag(const Wireless::TelephonyNetworkInfo& servingCell, int signalStrength);
};

struct CellInfoTag final : NetworkCollectorNode {
    CellInfoTag(const Wireless::TelephonyNetworkInfo& cell, int signalStrength);
};

struct BssidsTag final : NetworkCollectorNode {
    explicit BssidsTag(std::span<const vboost::shared_ptr<Wireless::WifiScanResult>> accessPoints);
};

struct BssidTag final : NetworkCollectorNode {
    explicit BssidTag(const Wireless::WifiScanResult& accessPoint);
};

} // namespace Statistics
