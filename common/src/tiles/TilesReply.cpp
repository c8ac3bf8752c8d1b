/*
 * Gathers the body as it arrives and, on each `append`, tries again to read the directory from the
 * start until it is complete; after that, `answerFor` can tell from an entry whether the tile's
 * bytes are in.
 */
#include "common/src/tiles/TilesReply.h"

#include "common/src/io/MemoryStreams.h"
#include "common/src/network/NetworkTask.h"

namespace Network::Requests {

namespace {

constexpr int64_t DIRECTORY_HEADER_BYTES = 4;
constexpr int64_t ENTRY_BYTES = 10;

} // namespace

void TilesReply::append(std::span<const uint8_t> bytes)
{
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    if (!hasDirectory_)
        readDirectory();
}

std::optional<TilesReply::Answer> TilesReply::answerFor(size_t index) const
{
    if (index >= entries_.size())
        return std::nullopt;
    const TileDesc& entry = entries_[index];
    if (entry.status != HTTP_OK)
        return Answer{.code = entry.status, .blob = {}};
    // Offsets count from the start of the whole body. The sum is taken in 64 bits, since two
    // 32-bit values could wrap and pass.
    if (uint64_t{entry.offset} + entry.size > body_.size())
        return std::nullopt;
    return Answer{.code = HTTP_OK, .blob = std::span(body_).subspan(entry.offset, entry.size)};
}

void TilesReply::readDirectory()
{
    IO::ByteArrayInputStream stream(body_);
    if (stream.available() < DIRECTORY_HEADER_BYTES)
        return;
    const int count = stream.readShort();
    stream.readShort();
    // Three tiles make a directory of 34 bytes; until all are in, nothing is kept and the next
    // `append` starts over.
    if (count < 0 || stream.available() < count * ENTRY_BYTES)
        return;

    entries_.resize(static_cast<size_t>(count));
    for (TileDesc& entry : entries_) {
        entry.status = static_cast<uint16_t>(stream.readShort());
        entry.size = static_cast<uint32_t>(stream.readInt());
        entry.offset = static_cast<uint32_t>(stream.readInt());
    }
    hasDirectory_ = true;
}

} // namespace Network::Requests
