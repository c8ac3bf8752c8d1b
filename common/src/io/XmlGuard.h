#pragma once

#include <string>
#include <string_view>

namespace Util {

/// Stands between outside text and TinyXML, which recurses once for each level of elements and steps over the
/// terminator when the text ends inside a UTF-8 sequence.
class XmlGuard {
public:
    static constexpr int MAX_DEPTH = 256;

    explicit XmlGuard(std::string_view text);

    /// False when the parser would go deeper than MAX_DEPTH, or could be misled about its depth.
    [[nodiscard]] bool isSafeToParse() const;

    /// The text, followed by four zero bytes.
    [[nodiscard]] const char* paddedText() const { return padded_.c_str(); }

private:
    std::string padded_;
};

} // namespace Util
