#pragma once

#include "offline/Hierarchy.h"
#include "offline/JobFileUtils.h"
#include "offline/Workers.h"

#include <functional>

namespace CacheDownload {

struct InstalledMaps {
    Hierarchy::MapList list; ///< A map that has several records stands here once.
    Hierarchy::Index index;  ///< The first data source of each record, which is the installed one.
};

/// Keeps a record file for each installed data source. Those files are all there is to the installed list.
class InstalledMapListUtils {
public:
    explicit InstalledMapListUtils(JobFileUtils files) : files_(std::move(files)) {}

    /// The record's map, with the installed files in its first data source. Nothing when the bytes are damaged.
    /// Names that could lead out of the tile cache are left out.
    static std::optional<Hierarchy::Map> parseRecord(IO::ByteSpan record);

    /// `map` has a data source, and the first one lists the files. A failure leaves the earlier record.
    [[nodiscard]] bool writeInstalledMapInfo(const JobId& id, const Hierarchy::Map& map) const;

    /// Damaged records are deleted; one that fails to read is left out, and kept for a later attempt.
    [[nodiscard]] InstalledMaps populateInstalledMapList() const;

    /// Deletes the records. The tiles stay.
    void eraseInstalledMapList() const;

    /// Deletes the record at once and the tiles on the worker. `done` is not called once this object is gone.
    void eraseDownloadedMap(const JobId& id, const Worker& worker, std::function<void()> done);

private:
    [[nodiscard]] std::vector<std::string> recordPaths() const;

    JobFileUtils files_;
    std::optional<WorkQueue> erasures_;
};

} // namespace CacheDownload
