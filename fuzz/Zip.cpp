/*
 * Opens the input as a zip archive and reads each listed entry to its end in two ways: through the
 * open archive, and through a resource file that gets a fresh stream and the entries already
 * listed.
 */
#include "common/src/io/MemoryStreams.h"
#include "common/src/io/ResourceFile.h"
#include "fuzz/Fuzz.h"

namespace {

void readAll(const vboost::shared_ptr<IO::InputStream>& in)
{
    if (in)
        in->readAll();
}

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each call gives a new stream over the same bytes, so no reader moves another's position.
    const auto archive = [&] { return vboost::make_shared<IO::ByteArrayInputStream>(IO::ByteSpan(data, size)); };
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    zip->init(archive());
    for (const auto& [name, entry] : zip->entries()) {
        readAll(zip->getInputStream(entry, false));
        readAll(IO::Resource::ResourceFile::openInputStream(archive(), name, &zip->entries()));
    }
    return 0;
}
