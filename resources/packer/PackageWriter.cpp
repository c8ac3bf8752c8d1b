#include "resources/packer/PackageWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr uint32_t LOCAL_HEADER_SIGNATURE = 0x04034B50;
constexpr uint32_t DIRECTORY_ENTRY_SIGNATURE = 0x02014B50;
constexpr uint32_t DIRECTORY_END_SIGNATURE = 0x06054B50;
constexpr uint32_t ZIP64_DIRECTORY_END_SIGNATURE = 0x06064B50;
constexpr uint32_t ZIP64_DIRECTORY_LOCATOR_SIGNATURE = 0x07064B50;
constexpr uint16_t ZIP_VERSION = 20;
constexpr uint16_t ZIP64_VERSION = 45;
/// What the classic end record can count; beyond it, the count is in the zip64 end record alone.
constexpr size_t MAX_CLASSIC_ENTRIES = 0xFFFF;
constexpr size_t ZIP64_DIRECTORY_END_BYTES = 56;
constexpr uint16_t DATE_1980_01_01 = 0x21;

std::string u16(size_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

std::string u32(size_t value)
{
    return u16(value) + u16(value >> 16);
}

std::string u64(uint64_t value)
{
    return u32(static_cast<size_t>(value & UINT32_MAX)) + u32(static_cast<size_t>(value >> 32));
}

/// Offsets and sizes go into fields of 32 bits, which only zip64 extra fields would widen.
size_t checked32(size_t value)
{
    if (value > UINT32_MAX)
        throw std::length_error("a package beyond 4 GiB cannot be written");
    return value;
}

const Bytef* bytesOf(std::string_view text)
{
    return reinterpret_cast<const Bytef*>(text.data());
}

/// A zip entry holds the deflate data without the header and the checksum of the zlib format.
std::string deflated(std::string_view content)
{
    constexpr size_t HEADER_BYTES = 2;
    constexpr size_t CHECKSUM_BYTES = 4;
    uLongf size = compressBound(content.size());
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, bytesOf(content), content.size(),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot deflate");
    return packed.substr(HEADER_BYTES, size - HEADER_BYTES - CHECKSUM_BYTES);
}

} // namespace

PackageWriter& PackageWriter::add(std::string_view name, std::string_view content, Method method,
                                  std::string_view extraField)
{
    const std::string data = method == Method::STORED ? std::string(content) : deflated(content);
    const std::string noFlags = u16(0);
    const std::string midnight = u16(0);
    const std::string description = u16(ZIP_VERSION) + noFlags + u16(static_cast<size_t>(method)) + midnight +
                                    u16(DATE_1980_01_01) + u32(crc32_z(0, bytesOf(content), content.size())) +
                                    u32(checked32(data.size())) + u32(checked32(content.size())) + u16(name.size());
    const std::string noCommentDiskOrAttributes(10, '\0');

    directory_ += u32(DIRECTORY_ENTRY_SIGNATURE) + u16(ZIP_VERSION) + description + u16(extraField.size()) +
                  noCommentDiskOrAttributes + u32(checked32(entries_.size()));
    directory_.append(name).append(extraField);

    entries_ += u32(LOCAL_HEADER_SIGNATURE) + description + u16(0);
    entries_.append(name).append(data);
    ++entryCount_;
    return *this;
}

PackageWriter& PackageWriter::addSplit(std::string_view name, std::string_view content, uint32_t blockSize,
                                       Method method)
{
    add(name, content.substr(0, blockSize), method, splitMarker(static_cast<uint32_t>(content.size()), blockSize));
    for (size_t block = 1; block * blockSize < content.size(); ++block) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".part%03zu", block);
        add(std::string(name) + suffix, content.substr(block * blockSize, blockSize), method);
    }
    return *this;
}

std::string PackageWriter::finish() const
{
    const size_t directoryOffset = checked32(entries_.size());
    const size_t directorySize = checked32(directory_.size());
    std::string zip64;
    if (entryCount_ > MAX_CLASSIC_ENTRIES) {
        const std::string onDiskZero = u32(0) + u32(0);
        const std::string oneDisk = u32(1);
        zip64 = u32(ZIP64_DIRECTORY_END_SIGNATURE) + u64(ZIP64_DIRECTORY_END_BYTES - 12) + u16(ZIP64_VERSION) +
                u16(ZIP64_VERSION) + onDiskZero + u64(entryCount_) + u64(entryCount_) + u64(directorySize) +
                u64(directoryOffset);
        zip64 += u32(ZIP64_DIRECTORY_LOCATOR_SIGNATURE) + u32(0) + u64(directoryOffset + directorySize) + oneDisk;
    }
    const size_t classicCount = std::min(entryCount_, MAX_CLASSIC_ENTRIES);
    const std::string firstDisk = u16(0) + u16(0);
    const std::string noComment = u16(0);
    return entries_ + directory_ + zip64 + u32(DIRECTORY_END_SIGNATURE) + firstDisk + u16(classicCount) +
           u16(classicCount) + u32(directorySize) + u32(directoryOffset) + noComment;
}

std::string PackageWriter::splitMarker(uint32_t totalSize, uint32_t blockSize)
{
    return u32(totalSize) + u32(blockSize);
}
