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
constexpr size_t MAX_INFLATED_BYTES = std::numeric_limits<int>::max() - Unpacked::TERMINATOR_BYTES;

/// The two bytes that zlib takes as a header of its own format: deflate, a window it can hold, and the check bits.
bool hasZlibHeader(ByteSpan data)
{
    constexpr unsigned WINDOW_BITS_OFFSET = 8;
    constexpr unsigned HEADER_CHECK_DIVISOR = 31;
    if (data.size() < 2)
        return false;
    const unsigned method = data[0] & 0x0FU;
    const unsigned windowBits = (data[0] >> 4U) + WINDOW_BITS_OFFSET;
    return method == Z_DEFLATED && windowBits <= MAX_WBITS && (data[0] << 8U | data[1]) % HEADER_CHECK_DIVISOR == 0;
}

/// A gzip member ends with its inflated size. That is only a hint, but space that is never written costs nothing, and
/// one byte more lets zlib end the stream before it asks for room.
size_t expectedSize(ByteSpan data)
{
    uint32_t declared = 0;
    if (!isGzip(data) || data.size() < sizeof declared)
        return data.size() * 2;
    std::memcpy(&declared, data.last(sizeof declared).data(), sizeof declared);
    return size_t{declared} + 1;
}

/// Inflates into a buffer that only grows, in place where the allocator can, and is never zero-filled.
class Inflater {
public:
    explicit Inflater(size_t cap) : cap_(std::min(cap, MAX_INFLATED_BYTES)) {}

    /// Gives zlib's last result, which is Z_STREAM_END on success.
    int run(ByteSpan data)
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
                const size_t done = stream.total_out;
                if (!grow(done == 0 ? expectedSize(data) : done * 2 + CHUNK_BYTES))
                    return Z_MEM_ERROR;
                stream.next_out = buffer_.get() + done;
                stream.avail_out = static_cast<uInt>(capacity_ - done);
            }
            result = inflate(&stream, Z_NO_FLUSH);
        }
        size_ = stream.total_out;
        overCap_ = overCap_ || size_ > cap_;
        return result;
    }

    /// Whether the data inflates to more than the cap. Inflating stops one byte beyond it.
    [[nodiscard]] bool isOverCap() const { return overCap_; }

    /// Gives the space that was not needed back.
    Unpacked take()
    {
        if (void* fitted = std::realloc(buffer_.get(), size_ + Unpacked::TERMINATOR_BYTES)) {
            (void)buffer_.release();
            buffer_.reset(static_cast<unsigned char*>(fitted));
        }
        std::memset(buffer_.get() + size_, 0, Unpacked::TERMINATOR_BYTES);
        return {std::move(buffer_), size_};
    }

    static Unpacked copyOf(ByteSpan data)
    {
        Unpacked::Buffer buffer(static_cast<unsigned char*>(std::malloc(data.size() + Unpacked::TERMINATOR_BYTES)));
        if (!buffer)
            throw std::bad_alloc();
        std::copy(data.begin(), data.end(), buffer.get());
        std::memset(buffer.get() + data.size(), 0, Unpacked::TERMINATOR_BYTES);
        return {std::move(buffer), data.size()};
    }

private:
    /// Also makes room for the terminator, which is never offered to zlib. False when the memory or the cap is out.
    bool grow(size_t wanted)
    {
        const size_t room = cap_ + 1;
        if (capacity_ == room) {
            overCap_ = true;
            return false;
        }
        const size_t capacity = std::clamp(wanted, capacity_ + 1, room);
        void* grown = std::realloc(buffer_.get(), capacity + Unpacked::TERMINATOR_BYTES);
        if (!grown)
            return false;
        (void)buffer_.release();
        buffer_.reset(static_cast<unsigned char*>(grown));
        capacity_ = capacity;
        return true;
    }

    const size_t cap_;
    Unpacked::Buffer buffer_;
    size_t capacity_ = 0;
    size_t size_ = 0;
    bool overCap_ = false;
};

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

bool isPlain(ByteSpan data)
{
    return data.size() >= 2 && !isGzip(data) && !hasZlibHeader(data);
}

std::optional<Unpacked> unpack(ByteSpan data, const Pal::SizeCap& cap)
{
    // Plain data passes through without being offered to zlib, which would refuse its first two bytes. It may begin
    // like a zlib header by chance, but what carries one or the gzip magic and does not inflate is damaged, and must
    // not be taken for its own compressed bytes.
    if (isPlain(data))
        return cap.admits(data.size()) ? std::optional(Inflater::copyOf(data)) : std::nullopt;

    Inflater inflater(cap.bytes);
    const int result = inflater.run(data);
    if (result == Z_STREAM_END && !inflater.isOverCap())
        return inflater.take();
    if (inflater.isOverCap()) {
        (void)cap.admits(cap.bytes + 1);
        return std::nullopt;
    }

    Logger::log(Logger::LEVEL_ERROR, "GzipInputStream::read error %d", result);
    return std::nullopt;
}

std::optional<Bytes> gunzip(ByteSpan data, const Pal::SizeCap& cap)
{
    const std::optional<Unpacked> unpacked = unpack(data, cap);
    return unpacked ? std::optional<Bytes>(std::in_place, unpacked->bytes().begin(), unpacked->bytes().end())
                    : std::nullopt;
}

GzipInputStream::GzipInputStream(InputStream* source, const Pal::SizeCap& cap)
{
    // No reply of any kind comes near its cap packed, so a source beyond it is not even read.
    const int64_t size = source->available();
    if (size >= 0 && !cap.admits(static_cast<size_t>(size)))
        return;
    if (const std::optional<Bytes> packed = source->readAll())
        inflated_ = unpack(*packed, cap);
    if (inflated_)
        setBytes(inflated_->bytes());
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
