#pragma once

#include "common/src/io/ZipFile.h"

#include <functional>

namespace IO::Resource {

/// The directory of the resource package: read once, then shared by all threads.
using FileSystem = Zip::ZipFile::Entries;

/// Reads a file that is split into blocks of one size as a single stream, opening only the blocks that it reads.
/// A missing block, or a read past the end, is a zero-filled short read.
class BlockInputStream final : public InputStream {
public:
    using Opener = std::function<vboost::shared_ptr<InputStream>(uint32_t index)>;

    /// `blockSize` is not 0.
    BlockInputStream(Opener opener, uint32_t totalSize, uint32_t blockSize);

    int64_t available() override { return totalSize_ - position_; }
    int read(void* buffer, int size) override;
    int64_t tell() override { return position_; }
    void seek(int64_t offset, KDfileSeekOrigin origin) override;

private:
    [[nodiscard]] uint32_t getCurrentBlockIndex() const { return static_cast<uint32_t>(position_ / blockSize_); }
    [[nodiscard]] int64_t getCurrentBlockOffset() const { return position_ % blockSize_; }

    /// The block that holds the position, opened and moved there; null when there is none.
    InputStream* checkStream();

    Opener opener_;
    int64_t totalSize_;
    int64_t blockSize_;
    int64_t position_ = 0;
    vboost::shared_ptr<InputStream> block_;
    uint32_t blockIndex_ = 0;
};

/// Opens resources in a package (docs/formats/records.md).
namespace ResourceFile {

/// An unreadable package gives an empty directory.
vboost::shared_ptr<const FileSystem> createFileSystem(vboost::shared_ptr<InputStream> package);

/// The resource's stream takes the package stream for itself. Without a directory, the package's own is read.
vboost::shared_ptr<InputStream> openInputStream(vboost::shared_ptr<InputStream> package, const std::string& name,
                                                const FileSystem* fileSystem);

} // namespace ResourceFile

} // namespace IO::Resource
