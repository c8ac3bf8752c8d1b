#pragma once

#include "common/src/io/InputStream.h"
#include "pal/core/SizeCap.h"
#include "pal/vboost/unordered.h"
#include "pal/vboost/vboost.h"

#include <atomic>
#include <string>

namespace IO::Zip {

struct ZipEntry {
    std::string name; ///< The full path inside the archive. Unchecked: see FileManager::staysInsideDirectory.
    std::string comment;
    bool compressed = false;
    uint16_t method = 0; ///< Only 0 (stored) and 8 (deflated) can be read.
    Bytes extraField;    ///< From the central directory, as it is. Its zip64 block gives the sizes below.
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint32_t crc = 0;
    uint64_t dataOffset = 0; ///< 0 when the entry's local header is damaged.
    uint64_t directoryOffset = 0;
    uint64_t index = 0; ///< The entry's place in the central directory.
};

/// Reads a zip archive from any stream. Must be owned by a shared pointer: its entry streams keep it alive.
/// An archive and its entry streams belong to one thread at a time.
class ZipFile : public vboost::enable_shared_from_this<ZipFile> {
public:
    using Entries = vboost::unordered_map<std::string, ZipEntry>;

    /// Opens the archive and reads its directory, unless `prepared` gives the entries of an earlier reading. Of
    /// entries of one name, `entries()` holds the first. Reading a directory of many entries gives up, and fails, once
    /// `abandoned` is set: whoever wanted it has gone.
    bool init(vboost::shared_ptr<InputStream> archive, const Entries* prepared = nullptr,
              const std::atomic<bool>* abandoned = nullptr);

    /// Opens the archive for its first entry of that name alone, the one that `init` keeps, which `entries()` then
    /// holds if there is one, so that looking at one file of a large archive builds no index of the rest. The name is
    /// shorter than 256 bytes.
    bool initFor(vboost::shared_ptr<InputStream> archive, const std::string& name);

    [[nodiscard]] const Entries& entries() const { return entries_; }

    /// The directory that `init` read names some entry more than once.
    [[nodiscard]] bool repeatsNames() const { return repeatsNames_; }

    /// Null when no entry has exactly that name.
    [[nodiscard]] const ZipEntry* findEntry(const std::string& name) const;

    /// With `inMemory`, the whole entry is checked first and a damaged one gives an empty pointer; so does a compressed
    /// one beyond ENTRY_CAP. Without it, the entry is streamed and the read that finds the damage, at the
    /// latest the last one, gives a negative count. A method other than stored and deflated gives an empty pointer.
    /// A stored or streamed entry keeps the archive busy: while its stream lives, every request gives an empty pointer.
    vboost::shared_ptr<InputStream> getInputStream(const ZipEntry& entry, bool inMemory);

    /// Far above any file that is read whole (resources, package files), so that a few hundred kilobytes of deflated
    /// data cannot claim the memory of the device.
    static constexpr Pal::SizeCap ENTRY_CAP{"zip entry read whole", 64 * Pal::MIB};

private:
    class Lease;
    class StoredZipInputStream;
    class UncachedZipInputStream;

    struct HandleCloser {
        void operator()(void* handle) const;
    };

    bool initEntries(const std::atomic<bool>* abandoned);
    std::optional<ZipEntry> readCurrentEntry();
    vboost::shared_ptr<InputStream> createStoredIS(const ZipEntry& entry, bool checkFirst);
    vboost::shared_ptr<InputStream> createCachedIS(const ZipEntry& entry);
    vboost::shared_ptr<InputStream> createUncachedIS(const ZipEntry& entry);

    vboost::shared_ptr<InputStream> archive_;
    std::unique_ptr<void, HandleCloser> handle_;
    Entries entries_;
    bool repeatsNames_ = false;
    bool busy_ = false;
};

} // namespace IO::Zip
