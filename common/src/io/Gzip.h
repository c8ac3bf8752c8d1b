#pragma once

#include "common/src/io/MemoryStreams.h"
#include "pal/core/SizeCap.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace IO::Zip {

/// Whether the data begins as a gzip member does.
inline bool isGzip(ByteSpan data)
{
    return data.size() >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

/// Whether `unpack` passes the data through as it is: two bytes or more that begin neither a gzip member nor a zlib
/// stream.
bool isPlain(ByteSpan data);

/// One gzip member that holds the data.
Bytes gzip(ByteSpan data);

/// What `unpack` makes. The buffer grows under zlib without being zero-filled or copied by hand, and four zero bytes
/// follow the data, so that unpacked text also ends as a C string.
class Unpacked {
public:
    static constexpr std::size_t TERMINATOR_BYTES = 4;

    struct Free {
        void operator()(unsigned char* data) const { std::free(data); }
    };
    using Buffer = std::unique_ptr<unsigned char[], Free>;

    /// Takes over a buffer from `std::malloc` that holds `size` bytes and then TERMINATOR_BYTES zero bytes.
    Unpacked(Buffer data, std::size_t size) : data_(std::move(data)), size_(size) {}

    [[nodiscard]] ByteSpan bytes() const { return {data_.get(), size_}; }

    /// The bytes, followed by TERMINATOR_BYTES zero bytes that it does not count.
    [[nodiscard]] std::string_view text() const { return asText(bytes()); }

private:
    Buffer data_;
    std::size_t size_;
};

/// Inflates gzip or zlib data; what is not compressed comes back as it is. Nothing, and a log line, for input that is
/// empty, cut or damaged, and for a result of more bytes than the cap.
std::optional<Unpacked> unpack(ByteSpan data, const Pal::SizeCap& cap);

/// The same, for callers that keep the result as Bytes.
std::optional<Bytes> gunzip(ByteSpan data, const Pal::SizeCap& cap);

/// Serves `unpack` of all that is left in the source, which is needed during construction only.
/// When that fails the stream is empty, and `read` and `tell` give -1.
class GzipInputStream final : public ByteArrayInputStream {
public:
    GzipInputStream(InputStream* source, const Pal::SizeCap& cap);

    int read(void* buffer, int size) override;
    int64_t tell() override;
    void seek(int64_t offset, KDfileSeekOrigin origin) override;

private:
    std::optional<Unpacked> inflated_;
};

/// Collects what is written, and writes it to the target as one gzip member when destroyed.
class GzipOutputStream final : public OutputStream {
public:
    /// The target must outlive this stream.
    explicit GzipOutputStream(OutputStream* target) : target_(target) {}
    ~GzipOutputStream() override;

    int write(const void* data, int size) override { return collected_.write(data, size); }

private:
    ByteArrayOutputStream collected_;
    OutputStream* target_;
};

} // namespace IO::Zip
