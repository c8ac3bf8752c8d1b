#pragma once

#include "common/src/io/MemoryStreams.h"

namespace IO::Zip {

/// Whether the data begins as a gzip member does.
inline bool isGzip(ByteSpan data)
{
    return data.size() >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

/// One gzip member that holds the data.
Bytes gzip(ByteSpan data);

/// Inflates gzip or zlib data; what is not compressed comes back as it is. Nothing, and a log line, for input that is
/// empty, cut or damaged.
std::optional<Bytes> gunzip(ByteSpan data);

/// Serves `gunzip` of all that is left in the source, which is needed during construction only.
/// When that fails the stream is empty, and `read` and `tell` give -1.
class GzipInputStream final : public ByteArrayInputStream {
public:
    explicit GzipInputStream(InputStream* source);

    int read(void* buffer, int size) override;
    int64_t tell() override;
    void seek(int64_t offset, KDfileSeekOrigin origin) override;

private:
    std::optional<Bytes> inflated_;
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
