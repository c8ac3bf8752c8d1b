/*
 * Decodes numbers and strings from the bytes that a subclass supplies through `read` and
 * `available`. The number readers go through `readValue`; the counted strings pass `expectBytes`
 * for their prefix and `readStringBody` for the rest. Failures of these readers end up in
 * `failed_`, which nothing here clears, so a caller can read a whole record and ask once at the
 * end.
 */
#include "common/src/io/InputStream.h"

#include "common/src/util/Logger.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace IO {

static_assert(std::endian::native == std::endian::little, "values are copied as they lie in memory");

void InputStream::enableExceptions()
{
    exceptionsEnabled_ = true;
    Logger::log(Logger::LEVEL_INFO, "Enabling exceptions for stream");
}

void InputStream::handleBadState()
{
    // Set before the throw, so that hasFailed also holds for whoever catches the exception.
    failed_ = true;
    if (exceptionsEnabled_)
        throw Exception();
}

void InputStream::failRead(void* buffer, int size)
{
    // The fill comes first because handleBadState may throw. A negative size would turn into a
    // huge size_t.
    if (size > 0)
        std::memset(buffer, 0, static_cast<size_t>(size));
    handleBadState();
}

int64_t InputStream::seekTarget(int64_t position, int64_t length, int64_t offset, KDfileSeekOrigin origin)
{
    // Offsets come from archives. Far outside any stream is as good as farther, and keeps the sums from overflowing.
    constexpr int64_t FAR = std::numeric_limits<int64_t>::max() / 4;
    // With both terms within FAR the sum cannot overflow. Negative results are kept: at position
    // 10, an offset of -20 from KD_SEEK_CUR gives -10, and available() then exceeds the length.
    const auto from = [&](int64_t base) { return std::clamp(base + std::clamp(offset, -FAR, FAR), -FAR, FAR); };
    switch (origin) {
    case KD_SEEK_SET:
        return from(0);
    case KD_SEEK_CUR:
        return from(position);
    case KD_SEEK_END:
        return from(length);
    }
    return position;
}

template <class Value>
Value InputStream::readValue()
{
    Value value{};
    // On a short count the partly filled value is dropped for a zero one. Nothing is thrown here;
    // a throw has to come from `read` itself.
    if (read(&value, sizeof value) == sizeof value)
        return value;
    failed_ = true;
    return {};
}

bool InputStream::readBool()
{
    return readUByte() != 0;
}

uint8_t InputStream::readUByte()
{
    return readValue<uint8_t>();
}

int8_t InputStream::readByte()
{
    return readValue<int8_t>();
}

int16_t InputStream::readShort()
{
    return readValue<int16_t>();
}

int32_t InputStream::readInt()
{
    return readValue<int32_t>();
}

int64_t InputStream::readLongLong()
{
    return readValue<int64_t>();
}

uint64_t InputStream::readULongLong()
{
    return readValue<uint64_t>();
}

float InputStream::readFloat()
{
    return readValue<float>();
}

bool InputStream::expectBytes(int64_t count)
{
    const bool present = available() >= count;
    // Sets the flag directly instead of calling handleBadState, which could throw.
    failed_ = failed_ || !present;
    return present;
}

bool InputStream::readStringBody(std::string& text, int size)
{
    if (size <= 0)
        return true;
    // Tested before the allocation, so that a corrupt count of two billion costs no memory.
    if (size > available()) {
        handleBadState();
        return false;
    }
    std::string body(static_cast<size_t>(size), '\0');
    if (read(body.data(), size) != size) {
        failed_ = true;
        return false;
    }
    // A body of five bytes "ab\0cd" becomes "ab", while the stream has moved on by five.
    body.resize(std::strlen(body.c_str()));
    text = std::move(body);
    return true;
}

bool InputStream::readString(std::string& text)
{
    // The check precedes the clear, which is why a missing count leaves the caller's text as it
    // was.
    if (!expectBytes(sizeof(int32_t)))
        return false;
    text.clear();
    return readStringBody(text, readInt());
}

std::string InputStream::readString()
{
    std::string text;
    readString(text);
    return text;
}

bool InputStream::readNString(std::string& text)
{
    if (!expectBytes(1))
        return false;
    text.clear();
    return readStringBody(text, readUByte());
}

bool InputStream::readZString(std::string& text)
{
    if (!expectBytes(1))
        return false;
    text.clear();
    // A short read yields 0 and so ends the loop like a terminator. The result is then still true,
    // and only hasFailed tells the two apart.
    while (const char character = readValue<char>())
        text += character;
    return true;
}

bool InputStream::readCRLFString(std::string& text)
{
    if (!expectBytes(1))
        return false;
    text.clear();
    char character = 0;
    // Asking available() first lets the last line end without '\n' and without a failure. "a\r\nb"
    // gives "a", then "b", then false. Every '\r' is dropped, wherever it stands.
    while (available() > 0 && read(&character, 1) == 1 && character != '\n') {
        if (character != '\r')
            text += character;
    }
    return true;
}

std::optional<Bytes> InputStream::readAll(size_t spareBytes)
{
    const int64_t size = available();
    // `read` counts in int, so larger remainders are refused up front.
    if (size < 0 || size > std::numeric_limits<int>::max())
        return std::nullopt;

    // A streamed zip entry only claims its size, so memory follows the bytes that really arrive.
    constexpr size_t FIRST_STEP_BYTES = 1 << 20;
    const auto total = static_cast<size_t>(size);
    Bytes bytes;
    bytes.reserve(std::min(total, FIRST_STEP_BYTES) + spareBytes);
    while (bytes.size() < total) {
        const size_t done = bytes.size();
        // `step` is the new total size, not an increment: 10 MiB arrive as 1, 4 and then 10 MiB.
        const size_t step = std::min(total, std::max(FIRST_STEP_BYTES, done * 4));
        bytes.reserve(step + spareBytes);
        bytes.resize(step);
        const int wanted = static_cast<int>(step - done);
        if (read(bytes.data() + done, wanted) != wanted)
            return std::nullopt;
    }
    return bytes;
}

} // namespace IO
