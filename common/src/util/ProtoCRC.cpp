#include "common/src/util/ProtoCRC.h"

#include <zlib.h>

#include <vector>

namespace Util::ProtoCRC {

uint32_t calcBufferCRC(std::string_view data, std::string_view key)
{
    std::vector<Bytef> mixed(data.begin(), data.end());
    if (!key.empty()) {
        for (size_t i = 0; i < mixed.size(); ++i)
            mixed[i] ^= static_cast<Bytef>(key[i % key.size()]);
    }
    return static_cast<uint32_t>(crc32(0, mixed.data(), static_cast<uInt>(mixed.size())));
}

} // namespace Util::ProtoCRC
