#pragma once

#include <string>
#include <string_view>

namespace Util::UrlCoder {

/// Form encoding: a space becomes '+', and all but letters, digits and -_.!~*'() a '%' with two hexadecimal digits.
std::string urlEncodeString(std::string_view text);

/// For a value that the server expects as it stands: encodes only what would end or break the parameter, which is
/// '&', '#', blanks, control characters and non-ASCII bytes.
std::string protectValue(std::string_view text);

/// A '%' without its two digits becomes '?'.
std::string urlDecodeString(std::string_view text);

} // namespace Util::UrlCoder

namespace Util {

/// The same for C strings. An encoding that does not fit leaves `out` empty; three bytes for each, and one, always do.
void UrlEncode(const char* in, char* out, unsigned size);
/// `out` has room for as much as `in`, and may be `in` itself.
void UrlDecode(const char* in, char* out);

} // namespace Util
