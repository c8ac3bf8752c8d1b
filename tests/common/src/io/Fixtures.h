#pragma once

#include "common/src/io/MemoryStreams.h"
#include "pal/vboost/vboost.h"

#include <random>

inline vboost::shared_ptr<IO::InputStream> streamOf(std::string_view bytes)
{
    return vboost::make_shared<IO::StdVectorInputStream<unsigned char>>(IO::toBytes(bytes));
}

/// Nothing for a stream that is missing or does not read to its end.
inline std::optional<std::string> contentOf(const vboost::shared_ptr<IO::InputStream>& in)
{
    const std::optional<IO::Bytes> bytes = in ? in->readAll() : std::nullopt;
    return bytes ? std::optional<std::string>(IO::asText(*bytes)) : std::nullopt;
}

/// The same for each size, and without repetitions that would hide a wrong offset.
inline std::string letters(size_t size)
{
    std::minstd_rand random(1);
    std::string text(size, ' ');
    for (char& letter : text)
        letter = static_cast<char>('a' + random() % 26);
    return text;
}

inline std::string withBitFlipped(std::string bytes, size_t bit)
{
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << bit % 8));
    return bytes;
}
