#include "common/src/io/XmlGuard.h"

#include "common/src/util/Logger.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace Util {
namespace {

bool startsWith(const char* text, std::string_view prefix)
{
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

bool startsWithInAnyCase(const char* text, std::string_view prefix)
{
    return Text::equalsIgnoringCase({text, kdStrnlen(text, prefix.size())}, prefix);
}

bool startsName(char character)
{
    return Text::isLetter(character) || character == '_' || static_cast<unsigned char>(character) >= 0x7F;
}

/// The bytes that a scan of text or of a start tag may step over without a second look: none of them ends a run,
/// opens a quote or a reference, counts an attribute or leads a UTF-8 sequence. Most of a document is made of them.
constexpr std::array<bool, 256> PLAIN_BYTES = [] {
    std::array<bool, 256> plain{};
    for (unsigned byte = 1; byte < 0x80; ++byte)
        plain[byte] = std::string_view("<>&\"'=").find(static_cast<char>(byte)) == std::string_view::npos;
    return plain;
}();

const char* skipPlainBytes(const char* at)
{
    while (PLAIN_BYTES[static_cast<unsigned char>(*at)])
        ++at;
    return at;
}

int sequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0xC2 || byte > 0xF4)
        return 1;
    return byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

/// Splits the text exactly where TinyXML does, without recursion. Any difference would let a document hide end tags
/// from the parser that are counted here. Where the parser stops with an error, what is counted no longer matters.
class DepthScanner {
public:
    explicit DepthScanner(const char* text)
        : at_(text)
        , encoding_(startsWith(text, "\xEF\xBB\xBF") ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_UNKNOWN)
    {}

    /// Null when the text is safe to parse, or else what is wrong with it.
    const char* scan()
    {
        for (skipCharacters('<'); *at_ && !problem_; skipCharacters('<'))
            skipMarkup();
        return problem_;
    }

private:
    void skipMarkup()
    {
        if (startsName(at_[1])) {
            skipStartTag();
        } else if (at_[1] == '/') {
            depth_ = std::max(depth_ - 1, 0);
            skipEnclosed("</", ">");
        } else if (startsWithInAnyCase(at_, "<?xml")) {
            skipDeclaration();
        } else if (startsWith(at_, "<!--")) {
            skipEnclosed("<!--", "-->");
        } else if (startsWith(at_, "<![CDATA[")) {
            skipEnclosed("<![CDATA[", "]]>");
        } else {
            skipEnclosed("<", ">");
        }
    }

    /// Every attribute that the parser takes has its '=' outside the quotes, so counting those never counts too few.
    void skipStartTag()
    {
        if (depth_ == XmlGuard::MAX_DEPTH)
            problem_ = "too deep";
        int attributes = 0;
        for (at_ = skipPlainBytes(at_); *at_ && *at_ != '>'; at_ = skipPlainBytes(at_)) {
            const char character = *at_++;
            if (character == '"' || character == '\'') {
                skipCharacters(character);
                if (*at_)
                    ++at_;
            } else if (character == '=' && ++attributes > XmlGuard::MAX_ATTRIBUTES) {
                problem_ = "too many attributes on one element";
                return;
            }
        }
        if (*at_) {
            depth_ += at_[-1] == '/' ? 0 : 1;
            ++at_;
        }
    }

    void skipDeclaration()
    {
        TiXmlDeclaration declaration;
        const char* end = declaration.Parse(at_, nullptr, encoding_);
        at_ = end ? end : "";
        if (depth_ == 0 && encoding_ == TIXML_ENCODING_UNKNOWN) {
            const char* name = declaration.Encoding();
            const bool utf8 = !*name || startsWithInAnyCase(name, "UTF-8") || startsWithInAnyCase(name, "UTF8");
            encoding_ = utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
        }
    }

    void skipEnclosed(std::string_view opening, std::string_view closing)
    {
        at_ += opening.size();
        for (const char* found; (found = std::strchr(at_, closing[0])); at_ = found + 1) {
            if (startsWith(found, closing)) {
                at_ = found + closing.size();
                return;
            }
        }
        at_ += std::strlen(at_);
    }

    /// Text or an attribute value. The parser takes a UTF-8 sequence at the length of its first byte, whatever follows.
    void skipCharacters(char terminator)
    {
        const bool utf8 = encoding_ == TIXML_ENCODING_UTF8;
        const char* at = skipPlainBytes(at_);
        for (; *at && *at != terminator; at = skipPlainBytes(at)) {
            if (*at == '&' && at[1] == '#' && !isNumberedCharacter(at))
                problem_ = "a character reference that runs over markup";
            if (utf8 && (*at & 0x80))
                at += sequenceLength(*at);
            else
                ++at;
        }
        at_ = at;
    }

    /// The parser jumps from "&#" to the next ';', over any markup.
    static bool isNumberedCharacter(const char* ampersand)
    {
        const char* digits = ampersand + 2;
        return digits[std::strspn(digits, "x0123456789abcdefABCDEF")] == ';';
    }

    const char* at_;
    TiXmlEncoding encoding_;
    int depth_ = 0;
    const char* problem_ = nullptr;
};

/// The room that the thread's last guard gave back. A guard made while another lives on the same thread finds none.
thread_local std::string spareRoom;

} // namespace

XmlGuard::XmlGuard(std::string_view text) : size_(text.size())
{
    if (size_ > MAX_DOCUMENT_BYTES)
        return;
    padded_.swap(spareRoom);
    padded_.reserve(size_ + PADDING_BYTES);
    padded_.assign(text).append(PADDING_BYTES, '\0');
}

XmlGuard::~XmlGuard()
{
    if (padded_.capacity() <= KEPT_ROOM_BYTES && padded_.capacity() > spareRoom.capacity()) {
        padded_.clear();
        spareRoom.swap(padded_);
    }
}

bool XmlGuard::isSafeToParse() const
{
    const char* problem =
        size_ > MAX_DOCUMENT_BYTES ? "a document that is too long" : DepthScanner(paddedText()).scan();
    if (problem)
        Logger::log(Logger::LEVEL_ERROR, "XmlGuard::isSafeToParse()[%s: %zu bytes]", problem, size_);
    return !problem;
}

} // namespace Util
