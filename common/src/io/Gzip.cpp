#include "common/src/io/Gzip.h"

#include "common/src/util/Logger.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace IO::Zip {
namespace {

constexpr int WINDOW_BITS_WRITING_GZIP = MAX_WBITS + 16;
constexpr int WINDOW_BITS_DETECTING_HEADER = MAX_WBITS + 32;
constexpr int MEMORY_LEVEL = 8;
constexpr size_t CHUNK_BYTES = 4096;
constexpr size_t MAX_INFLATED_BYTES = std::numeric_limits<int>::max();

/// A gzip member ends with its inflated size. That is only a hint, so it is believed up to a common ratio.
size_t expectedSize(ByteSpan data)
{
    constexpr size_t BELIEVED_RATIO = 32;
    uint32_t declared = 0;
    if (!isGzip(data) || data.size() < sizeof declared)
        return data.size() * 2;
    std::memcpy(&declared, data.last(sizeof declared).data(), sizeof declared);
    return std::min<size_t>(declared, data.size() * BELIEVED_RATIO);
}

/// Gives zlib's last result, which is Z_STREAM_END on success.
int inflateAll(ByteSpan data, Bytes& output)
{
    z_stream stream{};
    int result = inflateInit2(&stream, WINDOW_BITS_DETECTING_HEADER);
    if (result != Z_OK)
        return result;
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanup(&stream, inflateEnd);

    stream.next_in = data.data();
    stream.avail_in = static_cast<uInt>(data.size());
    while (result == Z_OK) {
        if (stream.avail_out == 0) {
            const size_t done = output.size();
            if (done == MAX_INFLATED_BYTES)
                return Z_MEM_ERROR;
            output.resize(std::min(done == 0 ? expectedSize(data) + 1 : done * 2 + CHUNK_BYTES, MAX_INFLATED_BYTES));
            stream.next_out = output.data() + done;
            stream.avail_out = static_cast<uInt>(output.size() - done);
        }
        result = inflate(&stream, Z_NO_FLUSH);
    }
    output.resize(stream.total_out);
    return result;
}

void deflateAll(ByteSpan data, OutputStream& target)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WINDOW_BITS_WRITING_GZIP, MEMORY_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> cleanup(&stream, deflateEnd);

    stream.next_in = data.data();
    stream.avail_in = static_cast<uInt>(data.size());
    unsigned char chunk[CHUNK_BYTES];
    for (int result = Z_OK; result == Z_OK;) {
        stream.next_out = chunk;
        stream.avail_out = CHUNK_BYTES;
        result = deflate(&stream, Z_FINISH);
        target.writeBytes({chunk, CHUNK_BYTES - stream.avail_out});
    }
}

} // namespace

Bytes gzip(ByteSpan data)
{
    ByteArrayOutputStream packed;
    deflateAll(data, packed);
    return packed.takeBytes();
}

std::optional<Bytes> gunzip(ByteSpan data)
{
    Bytes output;
    const int result = inflateAll(data, output);
    if (result == Z_STREAM_END)
        return output;

    // Plain data can begin like a zlib header, so only the gzip magic makes a data error a failure.
    if (result == Z_DATA_ERROR && !isGzip(data))
        return Bytes(data.begin(), data.end());

    Logger::log(Logger::LEVEL_ERROR, "GzipInputStream::read error %d", result);
    return std::nullopt;
}

GzipInputStream::GzipInputStream(InputStream* source)
{
    if (const std::optional<Bytes> packed = source->readAll())
        inflated_ = gunzip(*packed);
    if (inflated_)
        setBytes(*inflated_);
}

int GzipInputStream::read(void* buffer, int size)
{
    return inflated_ ? ByteArrayInputStream::read(buffer, size) : -1;
}

int64_t GzipInputStream::tell()
{
    return inflated_ ? ByteArrayInputStream::tell() : -1;
}

void GzipInputStream::seek(int64_t offset, KDfileSeekOrigin origin)
{
    if (inflated_)
        ByteArrayInputStream::seek(offset, origin);
}

GzipOutputStream::~GzipOutputStream()
{
    deflateAll(collected_.bytes(), *target_);
}

} // namespace IO::Zip
