#pragma once

#include <string>
#include <string_view>

namespace Util {

class StringUtils {
public:
    /// Drops a leading "http://", then a leading "www.".
    static std::string simplifyURL(std::string_view url);

    /// Converts ASCII, the Russian alphabet and the numero sign; other bytes are dropped.
    static std::string cp1251toUTF8(std::string_view text);

    /// Stops at a zero. Invalid sequences and characters that the code page lacks are dropped.
    static std::string utf8toCP1251(std::string_view text);

    /// `printf` of any length, independent of the process locale.
    [[gnu::format(printf, 1, 2)]] static std::string format(const char* format, ...);
};

} // namespace Util
