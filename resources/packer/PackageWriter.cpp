#include "resources/packer/PackageWriter.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr uint32_t LOCAL_HEADER_SIGNATURE = 0x04034B50;
constexpr uint32_t DIRECTORY_ENTRY_SIGNATURE = 0x02014B50;
constexpr uint32_t DIRECTORY_END_SIGNATURE = 0x06054B50;
constexpr uint16_t ZIP_VERSION = 20;
constexpr uint16_t DATE_1980_01_01 = 0x21;

std::string u16(size_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

std::string u32(size_t value)
{
    return u16(value) + u16(value >> 16);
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
                                    u32(data.size()) + u32(content.size()) + u16(name.size());
    const std::string noCommentDiskOrAttributes(10, '\0');

    directory_ += u32(DIRECTORY_ENTRY_SIGNATURE) + u16(ZIP_VERSION) + description + u16(extraField.size()) +
                  noCommentDiskOrAttributes + u32(entries_.size());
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
    const std::string firstDisk = u16(0) + u16(0);
    const std::string noComment = u16(0);
    return entries_ + directory_ + u32(DIRECTORY_END_SIGNATURE) + firstDisk + u16(entryCount_) + u16(entryCount_) +
           u32(directory_.size()) + u32(entries_.size()) + noComment;
}

std::string PackageWriter::splitMarker(uint32_t totalSize, uint32_t blockSize)
{
    return u32(totalSize) + u32(blockSize);
}
