/*
 * Checks the counts that collections start with, and applies the collection and optional templates
 * to strings.
 */
#include "common/src/io/Collections.h"

namespace IO {

size_t readCount(InputStream& in, size_t minItemBytes)
{
    // Held in 64 bits so that the product below is too: 10 items of at least 4 bytes need 40, and
    // with 39 left the stream is marked bad.
    const int64_t count = in.readInt();
    if (count <= 0)
        return 0;
    if (count * static_cast<int64_t>(minItemBytes) > in.available()) {
        in.handleBadState();
        return 0;
    }
    return static_cast<size_t>(count);
}

std::vector<std::string> readStrings(InputStream& in)
{
    return readCollection(in, sizeof(int32_t), [&] { return in.readString(); });
}

void writeStrings(OutputStream& out, const std::vector<std::string>& strings)
{
    writeCollection(out, strings, [&](const std::string& text) { out.writeString(text); });
}

std::optional<std::string> readOptionalString(InputStream& in)
{
    return readOptional(in, [&] { return in.readString(); });
}

void writeOptionalString(OutputStream& out, const std::optional<std::string>& text)
{
    writeOptional(out, text, [&](const std::string& value) { out.writeString(value); });
}

} // namespace IO
