#pragma once

#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"
#include "pal/vboost/vboost.h"

namespace Util {

/// The base of objects whose whole state lives in one versioned file under "/data/". A subclass gives its defaults
/// in `reset`, and its fields in `read` and `write`, which call the base first. One thread at a time.
class Serializable {
public:
    virtual ~Serializable() = default;

    /// True when the state came from a file. After any failure the object holds its defaults.
    virtual bool load();

    /// False, and a line in the log, when the file could not be replaced; the earlier file then stays whole, and the
    /// next save writes the whole state again.
    virtual bool save() const;

    virtual void reset() = 0;

    /// Reads the magic and the version; false when the fields that follow must not be read.
    virtual bool read(IO::InputStream& in);
    virtual void write(IO::OutputStream& out) const;

    void enableSupportPreviousFormatVersions(bool enable) { supportPreviousFormatVersions_ = enable; }

    /// The version of the last file read, by which a subclass tells older layouts.
    [[nodiscard]] int32_t getReadFormatVersion() const { return readFormatVersion_; }

protected:
    /// `name` and the four characters of `magic` are literals: they are not copied.
    Serializable(const char* name, const char* magic, int32_t formatVersion, bool compressed = false);

private:
    [[nodiscard]] vboost::shared_ptr<IO::InputStream> openInput(const char* directory) const;
    bool readWhole(IO::InputStream& in);

    const char* name_;
    const char* magic_;
    int32_t formatVersion_;
    bool compressed_;
    bool supportPreviousFormatVersions_ = false;
    int32_t readFormatVersion_ = 0;
};

} // namespace Util
