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

    /// The archive of the entries so far. Past 65,535 entries it ends with the zip64 end record, which alone holds
    /// their count. Throws for a package beyond 4 GiB, whose offsets would need zip64 extra fields.
    [[nodiscard]] std::string finish() const;

    static std::string splitMarker(uint32_t totalSize, uint32_t blockSize);

private:
    std::string entries_;
    std::string directory_;
    size_t entryCount_ = 0;
};
