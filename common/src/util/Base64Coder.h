#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Util::Base64Coder {

std::string encode(std::span<const unsigned char> bytes);
std::string encode(std::string_view text);

/// Never fails: it skips foreign characters, drops an incomplete last group, and stops at '<', the next tag of the
/// markup that the text is embedded in.
std::vector<unsigned char> decode(std::string_view text);

} // namespace Util::Base64Coder
