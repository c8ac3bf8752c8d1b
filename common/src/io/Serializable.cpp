/*
 * Loads and saves an object's state as a file that starts with a magic and a version. `load` opens
 * the file, unpacked if need be, and `readWhole` turns exceptions and the failure flag into one
 * result around the virtual `read`. `save` goes the other way through memory.
 */
#include "common/src/io/Serializable.h"

#include "common/src/io/FileManager.h"
#include "common/src/io/Gzip.h"
#include "common/src/util/Logger.h"

#include <cstring>

namespace Util {
namespace {

/// Settings and user state have some kilobytes.
constexpr Pal::SizeCap STATE_FILE_CAP{"state file", 16 * Pal::MIB};

// File names are appended directly, so both directories need their closing slash.
constexpr const char* LIVE_DIRECTORY = "/data/";
constexpr const char* FALLBACK_DIRECTORY = "/tmp/";
constexpr int MAGIC_BYTES = 4;

} // namespace

Serializable::Serializable(const char* name, const char* magic, int32_t formatVersion, bool compressed)
    : name_(name)
    , magic_(magic)
    , formatVersion_(formatVersion)
    , compressed_(compressed)
{}

bool Serializable::load()
{
    reset();
    vboost::shared_ptr<IO::InputStream> in = openInput(LIVE_DIRECTORY);
    // Tried only when the first file does not open; a file with bad content leads straight to the
    // defaults.
    if (!in)
        in = openInput(FALLBACK_DIRECTORY);
    if (!in)
        return false;
    if (readWhole(*in))
        return true;
    // The failed read may have filled some of the fields already.
    reset();
    return false;
}

bool Serializable::readWhole(IO::InputStream& in)
{
    try {
        // A missing field then leaves the subclass's `read` at once, instead of going on with
        // zeros.
        in.enableExceptions();
        const bool accepted = read(in);

        // A string reader that finds no length does not throw, so a file cut just there shows only here.
        if (!in.hasFailed())
            return accepted;
    } catch (const IO::Exception&) {
    }
    Logger::log(Logger::LEVEL_INFO, "Bad state");
    return false;
}

bool Serializable::save() const
{
    // The state is complete in memory before the file is touched.
    IO::ByteArrayOutputStream out;
    write(out);
    const std::string path = std::string(LIVE_DIRECTORY) + name_;
    if (IO::FileManager::replaceFile(path, compressed_ ? IO::Zip::gzip(out.bytes()) : out.takeBytes()))
        return true;
    Logger::log(Logger::LEVEL_ERROR, "Serializable::save()[could not replace %s]", path.c_str());
    return false;
}

bool Serializable::read(IO::InputStream& in)
{
    char magic[MAGIC_BYTES] = {};
    in.read(magic, MAGIC_BYTES);
    if (std::memcmp(magic, magic_, MAGIC_BYTES) != 0)
        return false;
    // Kept before the check, so getReadFormatVersion also tells a version that was refused.
    readFormatVersion_ = in.readInt();
    // With a current version of 5, a file of version 4 needs the support switched on, and one of
    // version 6 is refused either way.
    return readFormatVersion_ == formatVersion_ ||
           (readFormatVersion_ < formatVersion_ && supportPreviousFormatVersions_);
}

void Serializable::write(IO::OutputStream& out) const
{
    out.write(magic_, MAGIC_BYTES);
    out.writeInt(formatVersion_);
}

vboost::shared_ptr<IO::InputStream> Serializable::openInput(const char* directory) const
{
    vboost::shared_ptr<IO::InputStream> file = IO::FileManager::openInput(std::string(directory) + name_);
    if (file && compressed_)
        return vboost::make_shared<IO::Zip::GzipInputStream>(file.get(), STATE_FILE_CAP);
    return file;
}

} // namespace Util
