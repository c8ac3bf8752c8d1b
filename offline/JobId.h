#pragma once

#include <cstddef>
#include <cstdint>

namespace CacheDownload {

/// The key of a job, and of everything that is stored for one data source of one map.
struct JobId {
    struct Hasher {
        std::size_t operator()(const JobId& id) const
        {
            return static_cast<uint32_t>(id.mapId) * 7 + static_cast<uint32_t>(id.datasourceId);
        }
    };

    int32_t mapId = 0;
    int32_t datasourceId = 0;

    bool operator==(const JobId&) const = default;
};

/// A job's stage. The numbers are stored, and cross JNI.
enum class JobType : int32_t {
    NEW,
    DOWNLOADING,
    DOWNLOAD_PAUSED,
    DOWNLOADED,
    EXTRACTING,
    EXTRACTION_PAUSED,
    EXTRACTED,
    APPLYING,
    IMPORTING,
};

} // namespace CacheDownload
