#include "bench/Ratio.h"
#include "offline/CacheExtractorJob.h"
#include "resources/packer/PackageWriter.h"
#include "tests/support/Host.h"
#include "tests/support/offline/OfflineKit.h"

#include <fcntl.h>
#include <unistd.h>
#include <unzip.h>

// An archive of many small entries through the extractor, against one pass of minizip that writes the same files.

namespace {

namespace fs = std::filesystem;
using namespace CacheDownload;

constexpr int FOLDERS = 50;
constexpr int ROUNDS = 5;

std::string archiveOf(int entries)
{
    const std::string content = Testing::noise(1000) + std::string(3000, ' ');
    PackageWriter writer;
    writer.add("mapinfo.xml", "<map/>");
    for (int i = 1; i < entries; ++i)
        writer.add(Text::format("%d/%d", i % FOLDERS, i), content);
    return writer.finish();
}

void unzip(const fs::path& archive, const fs::path& folder)
{
    for (int i = 0; i < FOLDERS; ++i)
        fs::create_directories(folder / std::to_string(i));
    std::vector<char> buffer(256 * 1024);
    unzFile zip = unzOpen(archive.c_str());
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        unzOpenCurrentFile(zip);
        const int file = open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        while (const int size = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) {
            if (size < 0 || write(file, buffer.data(), size) != size)
                throw std::runtime_error("the floor failed");
        }
        close(file);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
}

double ratioFor(Testing::Host& host, int entries)
{
    const fs::path data = host.folder() / "data";
    Testing::writeFile(data / "kept.zip", archiveOf(entries));
    const Worker worker = Tasking::TaskManager::create();
    int run = 0;
    const auto freshFolder = [&] { return Text::format("%d-%d/", entries, ++run); };

    const auto extract = [&] {
        fs::create_hard_link(data / "kept.zip", data / "map.zip");
        bool finished = false;
        const auto job = vboost::make_shared<CacheExtractorJob>(
            "/data/map.zip", "/data/" + freshFolder(), worker,
            [&](auto event, int64_t) { finished = event == CacheExtractorJob::Event::FINISHED; });
        job->resume();
        if (!host.runUntil([&] { return finished; }))
            throw std::runtime_error("the extraction failed");
    };
    return Bench::ratioOf(
        extract, [&] { unzip(data / "kept.zip", data / freshFolder()); }, ROUNDS);
}

} // namespace

int main()
{
    Testing::Host host(Testing::Host::Start::AT_ONCE, Testing::Host::Checks::OFF);
    Bench::report("extract", ratioFor(host, 5000), 2);
    Bench::report("extract-fourfold", ratioFor(host, 20'000), 2);
}
