#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Builds a zip archive in memory. The same entries always give the same bytes, and the only extra field is the marker
/// of a split file: the engine could take the fields that ordinary zip tools add for that marker.
class PackageWriter {
public:
    enum class Method : uint16_t { STORED = 0, DEFLATED = 8 };

    PackageWriter& add(std::string_view name, std::string_view content, Method method = Method::DEFLATED,
                       std::string_view extraField = {});

    /// Adds the content in blocks: `name`, then `name`.part001 and so on.
    PackageWriter& addSplit(std::string_view name, std::string_view content, uint32_t blockSize,
                            Method method = Method::DEFLATED);

    /// The archive of the entries so far.
    [[nodiscard]] std::string finish() const;

    static std::string splitMarker(uint32_t totalSize, uint32_t blockSize);

private:
    std::string entries_;
    std::string directory_;
    uint16_t entryCount_ = 0;
};
