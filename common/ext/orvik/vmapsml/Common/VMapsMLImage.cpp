#include "common/ext/orvik/vmapsml/Common/VMapsMLImage.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/TagWriter.h"
#include "common/src/util/Base64Coder.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Orvik {
namespace {

constexpr std::string_view DATA_SCHEME = "data:";
constexpr std::string_view BASE64_MARK = ";base64";
constexpr std::string_view DEFAULT_MEDIA_TYPE = "text/plain;charset=US-ASCII";
constexpr std::string_view BASE64_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t GROUP_BYTES = 3;
constexpr size_t GROUP_CHARACTERS = 4;
constexpr size_t ESCAPE_CHARACTERS = 3;

constexpr auto BASE64_VALUES = [] {
    std::array<uint8_t, 256> values{};
    for (size_t i = 0; i < BASE64_ALPHABET.size(); ++i)
        values[static_cast<uint8_t>(BASE64_ALPHABET[i])] = static_cast<uint8_t>(i);
    return values;
}();

std::string makeDataURL(const std::vector<uint8_t>& data, const std::string& mediaType)
{
    return std::string(DATA_SCHEME).append(mediaType).append(BASE64_MARK) + ',' + Util::Base64Coder::encode(data);
}

/// The value of a hexadecimal digit. Any other character is a `VMapsMLInvalidFormatError`.
uint8_t decFromHex(char digit, VMapsMLErrorCollector& errors)
{
    constexpr char LOWER_CASE_BIT = 0x20;
    constexpr uint8_t FIRST_LETTER_VALUE = 10;
    if (digit >= '0' && digit <= '9')
        return static_cast<uint8_t>(digit - '0');
    const char letter = static_cast<char>(digit & ~LOWER_CASE_BIT);
    if (letter >= 'A' && letter <= 'F')
        return static_cast<uint8_t>(letter - 'A' + FIRST_LETTER_VALUE);
    errors.raise<VMapsMLInvalidFormatError>();
    return 0;
}

/// The byte that the two digits spell. An error in the collector, also one from before, ends the decoding, so the
/// second digit may go unread.
std::optional<uint8_t> symbolFromHexPair(const char* digits, VMapsMLErrorCollector& errors)
{
    const uint8_t high = decFromHex(digits[0], errors);
    if (errors.hasError())
        return std::nullopt;
    const uint8_t low = decFromHex(digits[1], errors);
    if (errors.hasError())
        return std::nullopt;
    return static_cast<uint8_t>(high << 4 | low);
}

} // namespace

VMapsMLImage::SharedPtr VMapsMLImage::createWithTag(const TiXmlElement* element,
                                                    const VMapsMLDelegate::SharedPtr& delegate,
                                                    const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const std::string_view text = tag.text();
    if (tag.failed())
        return nullptr;
    return text.starts_with(DATA_SCHEME) ? createImageWithDataProtocol(text, errors)
                                         : createImageWithExternalProtocol(text, errors);
}

VMapsMLImage::SharedPtr VMapsMLImage::createImageWithDataProtocol(std::string_view url,
                                                                  const VMapsMLErrorCollector::SharedPtr& errors)
{
    const size_t comma = url.find(',');
    if (!url.starts_with(DATA_SCHEME) || comma == std::string_view::npos) {
        errors->raise<VMapsMLInvalidFormatError>();
        return nullptr;
    }

    std::string_view header = url.substr(DATA_SCHEME.size(), comma - DATA_SCHEME.size());
    const bool isBase64 = header.ends_with(BASE64_MARK);
    if (isBase64)
        header.remove_suffix(BASE64_MARK.size());
    const auto decode = isBase64 ? createImageWithBase64String : createImageWithUrlEncodedString;
    return decode(url.substr(comma + 1), std::string(header.empty() ? DEFAULT_MEDIA_TYPE : header), errors);
}

VMapsMLImage::SharedPtr VMapsMLImage::createImageWithBase64String(std::string_view payload, std::string mediaType,
                                                                  const VMapsMLErrorCollector::SharedPtr& errors)
{
    if (payload.size() % GROUP_CHARACTERS != 0) {
        errors->raise<VMapsMLInvalidFormatError>();
        return nullptr;
    }

    const size_t padding = payload.ends_with("==") ? 2 : payload.ends_with('=') ? 1 : 0;
    std::vector<uint8_t> data(payload.size() / GROUP_CHARACTERS * GROUP_BYTES - padding);
    for (size_t written = 0; !payload.empty(); payload.remove_prefix(GROUP_CHARACTERS)) {
        uint32_t group = 0;
        for (const char character : payload.substr(0, GROUP_CHARACTERS))
            group = group << 6 | BASE64_VALUES[static_cast<uint8_t>(character)];
        for (int shift = 16; shift >= 0 && written < data.size(); shift -= 8)
            data[written++] = static_cast<uint8_t>(group >> shift);
    }
    return vboost::make_shared<VMapsMLImage>(std::move(mediaType), std::move(data));
}

VMapsMLImage::SharedPtr VMapsMLImage::createImageWithUrlEncodedString(std::string_view payload, std::string mediaType,
                                                                      const VMapsMLErrorCollector::SharedPtr& errors)
{
    const size_t escapeCount = static_cast<size_t>(std::count(payload.begin(), payload.end(), '%'));
    if (payload.size() < ESCAPE_CHARACTERS * escapeCount) {
        errors->raise<VMapsMLInvalidFormatError>();
        return nullptr;
    }
    std::vector<uint8_t> data;
    data.reserve(payload.size() - (ESCAPE_CHARACTERS - 1) * escapeCount);
    while (!payload.empty()) {
        if (payload.front() != '%') {
            data.push_back(static_cast<uint8_t>(payload.front()));
            payload.remove_prefix(1);
            continue;
        }
        if (payload.size() < ESCAPE_CHARACTERS) {
            errors->raise<VMapsMLInvalidFormatError>();
            return nullptr;
        }
        const std::optional<uint8_t> byte = symbolFromHexPair(payload.data() + 1, *errors);
        if (!byte)
            return nullptr;
        data.push_back(*byte);
        payload.remove_prefix(ESCAPE_CHARACTERS);
    }
    return vboost::make_shared<VMapsMLImage>(std::move(mediaType), std::move(data));
}

VMapsMLImage::SharedPtr VMapsMLImage::createImageWithExternalProtocol(std::string_view reference,
                                                                      const VMapsMLErrorCollector::SharedPtr&)
{
    return vboost::make_shared<VMapsMLImage>(std::string(reference));
}

void VMapsMLImage::serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr&,
                                  const VMapsMLErrorCollector::SharedPtr&) const
{
    addText(element, isExternal_ ? reference_ : makeDataURL(data_, mediaType_));
}

} // namespace Orvik
