#pragma once

#include "offline/AbstractConfig.h"
#include "offline/JobId.h"
#include "pal/vboost/vboost.h"

namespace CacheDownload {

/// The paths of one job, as they were when this was made.
struct JobPaths {
    std::string baseDir;
    std::string extractFolder;
    std::string zipName;
    std::string stateFileName;
    std::string importFileName;   ///< Exists when the archive is the user's own.
    std::string manifestFileName; ///< Exists once an application has begun.
    std::string originFileName;   ///< The file name under which the user gave the archive, for an import.
    std::string keptArchiveName;  ///< The user's archive, once extracted, until its map is applied.
    std::string waitingDir;       ///< On the same base: where the user's archive waits to be given back.
    std::string fallbackOrigin;   ///< The name under which the user's archive goes back when its own is lost.
};

/// Every file name that offline maps use; see docs/formats/offline.md. Follows the configuration as it changes.
class JobFileUtils {
public:
    static constexpr const char* RECORD_SUFFIX = ".version";

    explicit JobFileUtils(vboost::shared_ptr<AbstractConfig> config) : config_(std::move(config)) {}

    [[nodiscard]] std::string getCacheBaseDir() const { return config_->cacheBaseDir(); }
    [[nodiscard]] std::string getDownloadBaseDir() const { return config_->downloadBaseDir(); }
    [[nodiscard]] std::string getStateFileName() const;

    /// Where the user's archives wait to be given back.
    [[nodiscard]] std::string getUserCacheBaseDir() const;

    /// Where the user puts archives to import, and gets back those that are not installed.
    [[nodiscard]] std::string getUserArchiveDir() const { return config_->userCacheBaseDir(); }
    [[nodiscard]] std::string getVersionFileNameForJob(const JobId& id) const;
    [[nodiscard]] JobPaths getJobPaths(const JobId& id, int version) const;

private:
    vboost::shared_ptr<AbstractConfig> config_;
};

} // namespace CacheDownload
