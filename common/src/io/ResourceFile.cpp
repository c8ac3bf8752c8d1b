/*
 * Opens named resources in a zip package and joins those that are stored in blocks.
 * `openInputStream` looks up the entry and lets `splitOf` judge by its extra field; a split one
 * becomes a BlockInputStream, which fetches its blocks through `openEntryStream` as reads reach
 * them.
 */
#include "common/src/io/ResourceFile.h"

#include "common/src/io/MemoryStreams.h"
#include "common/src/util/Logger.h"
#include "pal/core/Text.h"

#include <algorithm>

namespace IO::Resource {
namespace {

struct Split {
    uint32_t totalSize;
    uint32_t blockSize;
};

// The extra field holds the total size and then the block size; braces fix that order of reading.
// A missing or short field reads as zeros and so means "not split". Sizes 250 and 100 make a
// split, 100 and 100 do not.
std::optional<Split> splitOf(const Zip::ZipEntry& entry)
{
    ByteArrayInputStream marker(entry.extraField);
    const Split split{static_cast<uint32_t>(marker.readInt()), static_cast<uint32_t>(marker.readInt())};
    if (split.blockSize == 0 || split.blockSize >= split.totalSize)
        return std::nullopt;
    return split;
}

vboost::shared_ptr<InputStream> openEntryStream(Zip::ZipFile& zip, const std::string& name, uint32_t block)
{
    // The first block bears the plain name, and the next ones add ".part001", ".part002" and so
    // on.
    const Zip::ZipEntry* entry = zip.findEntry(block == 0 ? name : name + Text::format(".part%03u", block));
    return entry ? zip.getInputStream(*entry, true) : nullptr;
}

} // namespace

BlockInputStream::BlockInputStream(Opener opener, uint32_t totalSize, uint32_t blockSize)
    : opener_(std::move(opener))
    , totalSize_(totalSize)
    , blockSize_(blockSize)
{}

InputStream* BlockInputStream::checkStream()
{
    // Has to precede the index, whose cast to unsigned would garble a negative position.
    if (position_ < 0 || position_ >= totalSize_)
        return nullptr;
    const uint32_t index = getCurrentBlockIndex();
    if (!block_ || index != blockIndex_) {
        // An archive hands out one stored entry at a time.
        block_.reset();
        block_ = opener_(index);
        blockIndex_ = index;
    }
    // Done on every call, because `seek` changes only `position_`. With blocks of 100, position
    // 250 is offset 50 in block 2.
    if (block_)
        block_->seek(getCurrentBlockOffset(), KD_SEEK_SET);
    return block_.get();
}

int BlockInputStream::read(void* buffer, int size)
{
    int done = 0;
    while (done < size) {
        InputStream* block = checkStream();
        const auto step =
            static_cast<int>(std::min<int64_t>({size - done, available(), blockSize_ - getCurrentBlockOffset()}));
        if (!block || block->available() < step || block->read(static_cast<char*>(buffer) + done, step) != step) {
            // Zeroes the whole destination, including what earlier steps copied. The position
            // keeps those steps, and their sum is returned.
            failRead(buffer, size);
            break;
        }
        position_ += step;
        done += step;
    }
    return done;
}

void BlockInputStream::seek(int64_t offset, KDfileSeekOrigin origin)
{
    position_ = seekTarget(position_, totalSize_, offset, origin);
}

vboost::shared_ptr<const FileSystem> ResourceFile::createFileSystem(vboost::shared_ptr<InputStream> package)
{
    Zip::ZipFile zip;
    zip.init(std::move(package));
    // The directory goes into an object of its own, since `zip` ends with this function.
    return vboost::make_shared<FileSystem>(zip.entries());
}

vboost::shared_ptr<InputStream> ResourceFile::openInputStream(vboost::shared_ptr<InputStream> package,
                                                              const std::string& name, const FileSystem* fileSystem)
{
    const auto zip = vboost::make_shared<Zip::ZipFile>();
    if (!zip->init(std::move(package), fileSystem))
        return {};

    const Zip::ZipEntry* entry = zip->findEntry(name);
    if (!entry) {
        Logger::log(Logger::LEVEL_INFO, "File %s not found in resource", name.c_str());
        return {};
    }
    if (const std::optional<Split> split = splitOf(*entry)) {
        // The opener runs long after this function has returned, so it holds a share of the zip
        // and its own copy of the name.
        const auto opener = [zip, name](uint32_t block) { return openEntryStream(*zip, name, block); };
        return vboost::make_shared<BlockInputStream>(opener, split->totalSize, split->blockSize);
    }
    return zip->getInputStream(*entry, true);
}

} // namespace IO::Resource
