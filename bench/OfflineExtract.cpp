/*
 * Times the engine's archive extractor against a minizip loop over the same archive, for 5,000
 * entries and for 50,000. ratioFor builds the archive once; both sides consume what they are
 * given, so each run gets a hard link to it and a new output folder. One extractor run ahead of
 * the timing checks what it leaves on disk.
 */
#include "bench/Ratio.h"
#include "offline/CacheExtractorJob.h"
#include "resources/packer/PackageWriter.h"
#include "tests/support/Host.h"
#include "tests/support/offline/OfflineKit.h"

#include <fcntl.h>
#include <unistd.h>
#include <unzip.h>

// An archive of many small entries through the extractor, against one pass of minizip that writes the same files, each
// under a temporary name that is then renamed, and removes the archive.

namespace {

namespace fs = std::filesystem;
using namespace CacheDownload;

constexpr int FOLDERS = 50;

std::string archiveOf(int entries)
{
    const std::string content = Testing::noise(1000) + std::string(3000, ' ');
    PackageWriter writer;
    writer.add("mapinfo.xml", "<map/>");
    // The loop starts at 1 because mapinfo.xml is already one entry, so the total is the count
    // asked for. Entry 51 is named 1/51: 51 % 50 picks the folder and the whole index keeps names
    // distinct.
    for (int i = 1; i < entries; ++i)
        writer.add(Text::format("%d/%d", i % FOLDERS, i), content);
    return writer.finish();
}

void unzip(const fs::path& archive, const fs::path& folder)
{
    // Opening a file with O_CREAT makes no folders, so those in the entry names must exist first.
    for (int i = 0; i < FOLDERS; ++i)
        fs::create_directories(folder / std::to_string(i));
    std::vector<char> buffer(256 * 1024);
    unzFile zip = unzOpen(archive.c_str());
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        unzOpenCurrentFile(zip);
        // A file is whole under its own name, or not there.
        const fs::path path = folder / name;
        const std::string temporary = path.string() + ".tmp";
        const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A read gives 0 at the end of the entry and a negative number on failure; the negative
        // one enters the body and throws.
        while (const int size = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) {
            if (size < 0 || write(file, buffer.data(), size) != size)
                throw std::runtime_error("the floor failed");
        }
        if (close(file) != 0 || rename(temporary.c_str(), path.c_str()) != 0)
            throw std::runtime_error("the floor failed");
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    fs::remove(archive);
}

double ratioFor(Testing::Host& host, int entries, int rounds)
{
    const fs::path data = host.folder() / "data";
    Testing::writeFile(data / "kept.zip", archiveOf(entries));
    const Worker worker = Tasking::TaskManager::create();
    int run = 0;
    int extracted = 0;
    // For 5,000 entries the calls give 5000-1/, 5000-2/ and so on, so no run meets the files of
    // another.
    const auto freshFolder = [&] { return Text::format("%d-%d/", entries, ++run); };

    const auto extract = [&] {
        // The link is a second name for the same file: removing map.zip leaves kept.zip for the
        // next run. Linking throws if map.zip is still there.
        fs::create_hard_link(data / "kept.zip", data / "map.zip");
        bool finished = false;
        const auto job = vboost::make_shared<CacheExtractorJob>(
            "/data/map.zip", "/data/" + freshFolder(), worker,
            [&](auto event, int64_t) { finished = event == CacheExtractorJob::Event::FINISHED; });
        job->resume();
        if (!host.runUntil([&] { return finished; }))
            throw std::runtime_error("the extraction failed");
    };
    const auto floor = [&] {
        fs::create_hard_link(data / "kept.zip", data / "map.zip");
        unzip(data / "map.zip", data / freshFolder());
    };
    extract();
    // The counter still names the folder of the run just made. Folders are not counted, but a
    // leftover temporary file would be.
    for (const auto& entry : fs::recursive_directory_iterator(data / Text::format("%d-%d", entries, run)))
        extracted += entry.is_regular_file();
    if (extracted != entries || fs::exists(data / "map.zip"))
        throw std::runtime_error("the extractor left other files than the archive's");
    return Bench::ratioOf(extract, floor, rounds);
}

} // namespace

int main()
{
    Testing::Host host(Testing::Host::Start::AT_ONCE, Testing::Host::Checks::OFF);
    constexpr double TARGET = 1.1;
    Bench::report("extract", ratioFor(host, 5000, 5), TARGET);
    Bench::report("extract-tenfold", ratioFor(host, 50'000, 3), TARGET);
}
