#include "bench/Ratio.h"
#include "common/src/io/FileStreams.h"
#include "common/src/network/NetworkManager.h"
#include "offline/PausableDownloadJob.h"
#include "pal/http/HttpConnection.h"
#include "tests/support/Host.h"
#include "tests/support/offline/OfflineKit.h"

#include <malloc.h>

// A large archive through the download job, against a bare connection whose chunks are written straight to a file.
// The second line is the most that the native heap grew during a download, as a share of the archive.

namespace {

using namespace CacheDownload;
using namespace Network;

constexpr std::size_t ARCHIVE_BYTES = 200'000'000;
constexpr const char* PATH = "/data/archive.zip";

struct Copy {
    void onChunk(vboost::shared_ptr<HttpConnection>, vboost::shared_ptr<DataChunk> chunk)
    {
        file.writeBytes(chunk->bytes);
    }
    void onFinished(vboost::shared_ptr<HttpConnection>, int status) { finished = status == 0; }

    IO::FileOutputStream file;
    bool finished = false;
};

double heapBytes()
{
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

} // namespace

int main()
{
    Testing::Host host(Testing::Host::Start::AT_ONCE, Testing::Host::Checks::OFF);
    const Testing::Service service;
    const std::string url = serveArchive(service, Testing::noise(ARCHIVE_BYTES));
    const Worker worker = Tasking::TaskManager::create();
    NetworkManager::getInstance();

    const auto complete = [&](const bool& finished) {
        if (!host.runUntil([&] { return finished; }) ||
            std::filesystem::file_size(host.folder() / (PATH + 1)) != ARCHIVE_BYTES)
            throw std::runtime_error("the download failed");
        kdRemove(PATH);
    };
    const auto download = [&](const std::function<void()>& onEvent) {
        bool finished = false;
        const auto job =
            vboost::make_shared<PausableDownloadJob>(url, PATH, ARCHIVE_BYTES, worker, [&](auto event, int64_t) {
                finished = event == PausableDownloadJob::Event::FINISHED;
                onEvent();
            });
        job->resume();
        complete(finished);
    };
    const auto bare = [&] {
        Copy copy;
        copy.file.init(PATH);
        const auto connection =
            vboost::make_shared<HttpConnection>(HttpRequest::get(url), vboost::weak_ptr<NetworkSpeedCollector>(), 0);
        connection->setOnBodyDataReceivedCallback(vboost::bind<&Copy::onChunk>(&copy), false);
        connection->setOnFinishedCallback(vboost::bind<&Copy::onFinished>(&copy));
        connection->start();
        complete(copy.finished);
    };
    Bench::report("download", Bench::ratioOf([&] { download([] {}); }, bare, 5), 1.5);

    const double before = heapBytes();
    double peak = before;
    download([&] { peak = std::max(peak, heapBytes()); });
    Bench::report("download-memory", (peak - before) / ARCHIVE_BYTES, 0.15);
}
