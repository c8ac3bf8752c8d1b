#pragma once

#include <string>
#include <string_view>

namespace Util::UrlCoder {

/// Form encoding: a space becomes '+', and all but letters, digits and -_.!~*'() a '%' with two hexadecimal digits.
std::string urlEncodeString(std::string_view text);

/// A '%' without its two digits becomes '?'.
std::string urlDecodeString(std::string_view text);

} // namespace Util::UrlCoder
