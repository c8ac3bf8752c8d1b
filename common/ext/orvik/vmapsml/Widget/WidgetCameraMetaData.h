#pragma once

#include "pal/vboost/vboost.h"

#include <cstdint>
#include <optional>
#include <vector>

class TiXmlElement;

namespace IO {
class OutputStream;
}

namespace Widget {

/// Describes a traffic camera. The engine passes the numbers on to Java without reading anything into them.
class WidgetCameraMetaData {
public:
    using SharedPtr = vboost::shared_ptr<WidgetCameraMetaData>;

    /// Never fails: a text that is no number is 0.
    static SharedPtr createWithTag(const TiXmlElement* element);

    [[nodiscard]] const std::vector<int32_t>& getDirections() const { return directions_; }
    [[nodiscard]] std::optional<int32_t> getSpeed() const { return speed_; }
    [[nodiscard]] std::optional<int32_t> getKind() const { return kind_; }

    void writeToStream(IO::OutputStream& out) const;

private:
    std::vector<int32_t> directions_;
    std::optional<int32_t> speed_;
    std::optional<int32_t> kind_;
};

} // namespace Widget
