#include "common/src/io/FileManager.h"
#include "fuzz/Fuzz.h"
#include "offline/CacheApplierJob.h"
#include "offline/CacheExtractorJob.h"
#include "offline/Housekeeping.h"
#include "pal/fs/FolderLock.h"
#include "tests/support/Host.h"

#include <cstdlib>
#include <string>
#include <vector>

// An archive is extracted and applied. Whatever it holds, that ends, and leaves nothing outside the two folders.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace CacheDownload;
    static Testing::Host host;
    static const Worker worker = Tasking::TaskManager::create();

    IO::FileManager::replaceFile("/data/job/map.zip", {data, size});
    // An archive that is refused makes no folder, and nothing is applied from it.
    const auto job =
        vboost::make_shared<CacheExtractorJob>("/data/job/map.zip", "/data/job/extract/", worker, [](auto, int64_t) {});
    job->resume();
    if (!host.runUntil([&] { return !job->isRunning(); }))
        std::abort();
    CacheApplierJob::apply({.extractFolder = "/data/job/extract/", .manifestFileName = "/data/job/files.dat"},
                           "/data/cache/", false);

    kdRmdirAllVRL("/data/job/extract");
    kdRmdirAllVRL("/data/cache");
    kdRemove("/data/job/map.zip");
    kdRemove("/data/job/files.dat");
    if (listTree("/data/").files != std::vector<std::string>{FolderLock::FILE_NAME})
        std::abort();
    return 0;
}
