#pragma once

#include "common/src/tiles/InternalTileRequest.h"

#include <optional>

namespace Network::Requests {

/// Takes the tile server's reply apart while it streams in (docs/formats/tiles.md).
class TilesReply {
public:
    struct Answer {
        /// An HTTP status code for the one tile.
        int code = 0;
        /// Only with code 200; valid until the next `append`.
        std::span<const uint8_t> blob;
    };

    void append(std::span<const uint8_t> bytes);

    [[nodiscard]] bool hasDirectory() const { return hasDirectory_; }
    [[nodiscard]] size_t size() const { return body_.size(); }

    /// Nothing until all of the answer for the request's tile `index` has arrived, which it may never do.
    [[nodiscard]] std::optional<Answer> answerFor(size_t index) const;

private:
    struct TileDesc {
        uint16_t status;
        uint32_t size;
        uint32_t offset;
    };

    void readDirectory();

    bool hasDirectory_ = false;
    std::vector<TileDesc> entries_;
    std::vector<uint8_t> body_;
};

} // namespace Network::Requests
