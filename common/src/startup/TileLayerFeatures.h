#pragma once

#include <string>

class TiXmlElement;

namespace IO {
class OutputStream;
}

namespace Orvik {

/// The description of one map layer, as a layer list gives it.
class TileLayerFeatures {
public:
    static constexpr int UNSET = -1;

    TileLayerFeatures() = default;
    TileLayerFeatures(int id, std::string requestName, std::string name, int version, bool isService, int sizeInPixels,
                      bool isNightModeAllowed, bool isCustom);

    /// An attribute that is missing or odd is logged and takes its default.
    static TileLayerFeatures readFromXml(const TiXmlElement& element);

    [[nodiscard]] int getId() const { return id_; }

    /// What tile requests call the layer.
    [[nodiscard]] const std::string& getRequestName() const { return requestName_; }
    [[nodiscard]] const std::string& getName() const { return name_; }
    [[nodiscard]] int getVersion() const { return version_; }
    [[nodiscard]] bool getIsService() const { return isService_; }
    [[nodiscard]] int getSizeInPixels() const { return sizeInPixels_; }
    [[nodiscard]] bool getIsNightModeAllowed() const { return isNightModeAllowed_; }
    [[nodiscard]] bool getIsCustom() const { return isCustom_; }

    bool operator==(const TileLayerFeatures&) const = default;

private:
    int id_ = UNSET;
    std::string requestName_;
    std::string name_;
    int version_ = UNSET;
    bool isService_ = false;
    int sizeInPixels_ = UNSET;
    bool isNightModeAllowed_ = false;
    bool isCustom_ = false;
};

/// The record that the Java side reads.
IO::OutputStream& operator<<(IO::OutputStream& out, const TileLayerFeatures& layer);

} // namespace Orvik
