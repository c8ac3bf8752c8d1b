/*
 * Unpacks the input as a gzip stream, then compresses the same bytes and aborts unless they unpack
 * to exactly what went in.
 */
#include "common/src/io/Gzip.h"

#include "fuzz/Fuzz.h"

#include <cstdlib>

namespace {

constexpr Pal::SizeCap CAP{"fuzzed data", 64 * Pal::MIB};

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IO::ByteArrayInputStream source(IO::ByteSpan(data, size));
    IO::Zip::GzipInputStream(&source, CAP).readAll();

    if (IO::Zip::gunzip(IO::Zip::gzip({data, size}), CAP) != IO::Bytes(data, data + size))
        std::abort();
    return 0;
}
