#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Puts a URL together from a base, a path and parameters. It encodes nothing: a value that may hold reserved
/// characters goes through Util::UrlCoder first.
class UrlBuilder {
public:
    static constexpr int DEFAULT_PRECISION = 6;

    explicit UrlBuilder(std::string hostPortAndPath = {}) : hostPortAndPath_(std::move(hostPortAndPath)) {}

    void setHostPortAndPath(std::string hostPortAndPath) { hostPortAndPath_ = std::move(hostPortAndPath); }

    /// Joined to the base with exactly one '/'.
    void setAdditionPath(std::string path) { additionPath_ = std::move(path); }

    void addStringParam(std::string_view name, std::string_view value);
    void addIntParam(std::string_view name, int64_t value);
    void addUIntParam(std::string_view name, uint64_t value);
    void addFloatParam(std::string_view name, float value, int decimals = DEFAULT_PRECISION);

    /// name=first,second
    void addFloatPairParam(std::string_view name, float first, float second);
    void addIntPairParam(std::string_view name, int first, int second);

    /// The name alone, without '='.
    void addEmptyParam(std::string_view name);

    /// For callers that append their own text: the separator first, then the text through getParamStream.
    void addQuestionMarkOrAmpersand();
    std::string& getParamStream() { return params_; }

    /// Starts again on another base.
    void clean(std::string hostPortAndPath);

    [[nodiscard]] std::string buildString() const;

private:
    std::string hostPortAndPath_;
    std::string additionPath_;
    std::string params_;
    bool hasParams_ = false;
};

/// Adds positions, in degrees with six decimals.
class GeoUrlBuilder : public UrlBuilder {
public:
    using UrlBuilder::UrlBuilder;

    void addLatLonParam(std::string_view name, float lat, float lon) { addFloatPairParam(name, lat, lon); }
    void addLonLatParam(std::string_view name, float lon, float lat) { addFloatPairParam(name, lon, lat); }

    /// name=lon1,lat1~lon2,lat2
    void addLonLatPairParam(std::string_view name, float lon1, float lat1, float lon2, float lat2);
};
