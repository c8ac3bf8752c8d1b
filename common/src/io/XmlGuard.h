#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Util {

/// Stands between outside text and TinyXML, which recurses once for each level of elements, steps over the terminator
/// when the text ends inside a UTF-8 sequence, and checks each attribute against all the earlier ones of its element.
/// The bounds are far above anything real, and keep a hostile document from stalling or crashing the parsing thread.
class XmlGuard {
public:
    static constexpr int MAX_DEPTH = 256;
    static constexpr int MAX_ATTRIBUTES = 256;
    static constexpr std::size_t MAX_DOCUMENT_BYTES = std::size_t{64} << 20U;
    static constexpr std::size_t PADDING_BYTES = 4;

    /// A thread keeps the room of its last copy, up to this size, for its next one. Reading one reply after another
    /// then asks the allocator for no large block, which would make it merge all the small blocks that the last
    /// document's tree gave back just before the parse asks for them again.
    static constexpr std::size_t KEPT_ROOM_BYTES = std::size_t{4} << 20U;

    /// Copies the text, to pad it; text beyond MAX_DOCUMENT_BYTES is not even copied.
    explicit XmlGuard(std::string_view text);
    ~XmlGuard();

    XmlGuard(XmlGuard&&) = default;
    XmlGuard& operator=(XmlGuard&&) = default;
    XmlGuard(const XmlGuard&) = delete;
    XmlGuard& operator=(const XmlGuard&) = delete;

    /// Borrows text that PADDING_BYTES zero bytes follow; both must outlive the guard.
    static XmlGuard overPadded(std::string_view text) { return XmlGuard(text, Borrowed{}); }

    /// False, with a log line, when the parser would go deeper than MAX_DEPTH or could be misled about its depth,
    /// when an element has more than MAX_ATTRIBUTES, or the text is longer than MAX_DOCUMENT_BYTES.
    [[nodiscard]] bool isSafeToParse() const;

    /// The text, followed by four zero bytes.
    [[nodiscard]] const char* paddedText() const { return borrowed_ ? borrowed_ : padded_.c_str(); }

private:
    struct Borrowed {};
    XmlGuard(std::string_view text, Borrowed) : borrowed_(text.data()), size_(text.size()) {}

    std::string padded_;
    const char* borrowed_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace Util
