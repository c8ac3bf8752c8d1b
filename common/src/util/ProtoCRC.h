#pragma once

#include <cstdint>
#include <string_view>

namespace Util::ProtoCRC {

/// The packet id by which servers check a request: the CRC-32 of the data XORed with the repeated key.
uint32_t calcBufferCRC(std::string_view data, std::string_view key);

} // namespace Util::ProtoCRC
