#pragma once

#include "common/src/io/ZipFile.h"
#include "offline/Workers.h"

#include <functional>
#include <optional>

namespace CacheDownload {

/// What a map archive may unpack to.
struct ArchiveLimits {
    /// A cache file holds 128 x 128 tiles of one layer and zoom, so a whole country down to the streets is a few
    /// thousand files with their folders; an archive of many more is not a map.
    static constexpr std::size_t MAX_ENTRIES = 65'536;

    /// What an archive may take on disk, where every file and folder takes whole blocks. A cache file is what its own
    /// master record says, however far it compresses: a map of open sea takes more than a hundred times its archive.
    /// All else, the description, the folders, other files and a cache file longer than its record, may take eight
    /// times the archive's own bytes, or twice what its data source says where that is less, and a little more for
    /// the folders and the description of a small map: other files compress no better than tiles, which take one to
    /// four times their archive, and the room that an archive claims for itself cannot be believed, nor what a list
    /// or a description says. And in all, no more than the medium has free, less what it keeps for the rest of the
    /// device: a tenth of it, and at least FREE_ROOM_KEPT_BYTES. Files that the folder holds under the entries' names
    /// already, as an extraction taken up again finds them, take only the room that their new content needs beyond
    /// them.
    static constexpr uint64_t ROOM_BLOCK_BYTES = 4096;
    static constexpr uint64_t ROOM_PER_ARCHIVE_BYTE = 8;
    static constexpr uint64_t ROOM_PER_DECLARED_BYTE = 2;
    static constexpr uint64_t ROOM_ALLOWANCE_BYTES = 1024 * 1024;
    static constexpr uint64_t FREE_ROOM_KEPT_PART = 10;
    static constexpr uint64_t FREE_ROOM_KEPT_BYTES = 16 * 1024 * 1024;

    uint64_t declaredBytes = 0; ///< What the data source says its files take; 0 when it does not say.
    std::size_t maxEntries = MAX_ENTRIES;
};

/// Unpacks a map archive, a large entry or a run of small ones a task; it can pause at any block. The archive's table
/// is read and judged on the worker too, at the first resume, since a table of many entries takes a good part of a
/// second. The archive is deleted when, and only when, every entry is there: that is how a later process knows a
/// finished extraction. Owned by a shared pointer, which the callback may release.
class CacheExtractorJob final : public vboost::enable_shared_from_this<CacheExtractorJob> {
public:
    enum class Event { ENTRY_EXTRACTED, FINISHED, FAILED };

    /// Each entry is reported once, in the archive's order: ENTRY_EXTRACTED with its size, or FAILED with 0 when it
    /// could not be placed, and the others go on. FINISHED follows the last one only when every entry is there.
    /// An archive that is refused (see below) is reported as FAILED with 0 before any entry, at every resume.
    using EventCallback = std::function<void(Event, int64_t bytes)>;

    /// Entries are found only where offsets of 32 bits reach, so no archive is taken beyond that.
    static constexpr int64_t MAX_ARCHIVE_BYTES = UINT32_MAX;

    /// `destDir` is a folder, which gets a final "/" if it lacks one.
    CacheExtractorJob(std::string zipPath, std::string destDir, Worker worker, EventCallback onEvent,
                      ArchiveLimits limits = {});

    /// An archive is refused that does not open, has no description, has an entry that leads out of the folder or is
    /// named as another system names a path ("C:", "//", "\\"), or two entries for one file, where names are compared
    /// as a medium that ignores case places them; and one of more entries than the limit, or whose files would take
    /// more room than the limits allow.
    /// Nothing is extracted from it, and no extraction folder remains.

    /// Only the descriptions and what lies in a layer's folder are extracted: the tile cache holds nothing else.
    [[nodiscard]] static bool belongsInTileCache(const std::string& name);

    /// Once every entry is there, the archive gets this name rather than being deleted: it is the user's own.
    void keepArchiveAs(std::string path) { keptArchive_ = std::move(path); }

    void resume();
    void pause();

    /// False while paused, and once every entry has been reported. An entry that failed is not tried again: the
    /// archive stays, and a new job extracts it all.
    [[nodiscard]] bool isRunning() const { return running_; }

    /// The caller has queued the move of the files on the same worker; the remaining entries follow it.
    void onCacheBaseDirChanged(std::string zipPath, std::string destDir);

private:
    /// The entries to extract, in the archive's order, each with a temporary name that no entry needs.
    struct Table {
        vboost::shared_ptr<IO::Zip::ZipFile> zipFile;
        std::vector<IO::Zip::ZipEntry> entries;
        std::vector<std::string> temporaryNames;
    };
    enum class TableState { UNREAD, READ, REFUSED };

    /// On the worker, and read-only. Empty for an archive that is refused, and once cancelled.
    [[nodiscard]] static std::optional<Table> readTable(const std::string& zipPath, const std::string& destDir,
                                                        const ArchiveLimits& limits, const Cancelled& cancelled);
    [[nodiscard]] static bool hasRoomFor(const std::string& zipPath, IO::Zip::ZipFile& archive,
                                         const std::vector<IO::Zip::ZipEntry>& entries, const ArchiveLimits& limits,
                                         uint64_t archiveBytes, const std::string& destDir, const Cancelled& cancelled);
    void onTableRead(std::optional<Table> table);
    void scheduleRemainingEntries();
    [[nodiscard]] std::size_t endOfRun(std::size_t first) const;

    /// On the worker. Whether each entry that it came to was placed, in order.
    std::vector<bool> extractRun(std::size_t first, std::size_t end, const Cancelled& cancelled);
    void onRunCompleted(const std::vector<bool>& placed, std::size_t end);
    void finishIfComplete();

    std::string zipPath_;
    std::string destDir_;
    EventCallback onEvent_;
    ArchiveLimits limits_;
    TableState tableState_ = TableState::UNREAD;
    vboost::shared_ptr<IO::Zip::ZipFile> zipFile_;
    std::vector<IO::Zip::ZipEntry> entries_;
    std::vector<std::string> temporaryNames_; ///< An entry's, in the folder: a name that no entry needs.
    std::size_t entriesDone_ = 0;
    bool entryFailed_ = false;
    unsigned schedule_ = 0; ///< Changes whenever the remaining entries are scheduled anew.
    std::string keptArchive_;
    bool running_ = false;
    IO::Bytes buffer_;
    WorkQueue work_; ///< Last, so that the worker has let go of the members above before they end.
};

} // namespace CacheDownload
