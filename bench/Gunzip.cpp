// GzipInputStream over 8 MB of XML, and over 80, against zlib inflating into a new buffer of the right size, as the
// engine too hands out memory of its own for each reply.

#include "bench/Ratio.h"
#include "common/src/io/Gzip.h"

#include <zlib.h>

#include <memory>
#include <random>
#include <stdexcept>

namespace {

/// Above the tenfold sample, which is larger than any real reply.
constexpr Pal::SizeCap CAP{"sample", 1024 * Pal::MIB};

std::string sampleXml(size_t size)
{
    std::minstd_rand random(1);
    std::string xml;
    while (xml.size() < size) {
        const auto number = [&](unsigned limit) { return static_cast<unsigned>(random() % limit); };
        const unsigned values[] = {number(100'000), number(1'000'000), number(1'000'000), number(200)};
        xml += Text::format(
            "<object id=\"%u\" ll=\"52.%06u,20.%06u\" kind=\"house\"><name>%u High Street</name></object>\n", values[0],
            values[1], values[2], values[3]);
    }
    return xml;
}

void inflateAnew(IO::Bytes& packed, size_t size)
{
    // Not filled first: inflating writes every byte.
    const auto output = std::make_unique_for_overwrite<unsigned char[]>(size);
    z_stream stream{};
    inflateInit2(&stream, MAX_WBITS + 16);
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = output.get();
    stream.avail_out = static_cast<uInt>(size);
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    inflateEnd(&stream);
    benchmark::DoNotOptimize(output.get());
}

void measure(const char* name, size_t size, int rounds)
{
    const std::string xml = sampleXml(size);
    IO::Bytes packed = IO::Zip::gzip(IO::asBytes(xml));

    IO::ByteArrayInputStream whole(packed);
    if (IO::Zip::GzipInputStream(&whole, CAP).readAll() != IO::Bytes(xml.begin(), xml.end()))
        throw std::runtime_error("the engine inflates other bytes");
    const auto engine = [&] {
        IO::ByteArrayInputStream source(packed);
        if (IO::Zip::GzipInputStream(&source, CAP).available() != std::ssize(xml))
            std::abort();
    };
    Bench::report(name,
                  Bench::ratioOf(
                      engine, [&] { inflateAnew(packed, xml.size()); }, rounds),
                  1.3);
}

} // namespace

int main()
{
    measure("gunzip", 8'000'000, 15);
    measure("gunzip-tenfold", 80'000'000, 5);
}
