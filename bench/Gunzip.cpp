// GzipInputStream over 8 MB of XML, against zlib inflating into a buffer of the right size.

#include "bench/Ratio.h"
#include "common/src/io/Gzip.h"

#include <zlib.h>

#include <random>

namespace {

constexpr Pal::SizeCap CAP{"sample", 64 * Pal::MIB};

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

void inflateInto(IO::Bytes& packed, IO::Bytes& output)
{
    z_stream stream{};
    inflateInit2(&stream, MAX_WBITS + 16);
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    inflateEnd(&stream);
}

} // namespace

int main()
{
    const std::string xml = sampleXml(8'000'000);
    IO::Bytes packed = IO::Zip::gzip(IO::asBytes(xml));
    IO::Bytes output(xml.size());

    const auto engine = [&] {
        IO::ByteArrayInputStream source(packed);
        if (IO::Zip::GzipInputStream(&source, CAP).available() != std::ssize(xml))
            std::abort();
    };
    Bench::report("gunzip", Bench::ratioOf(engine, [&] { inflateInto(packed, output); }), 1.3);
}
