#include "bench/Ratio.h"
#include "common/src/io/FileStreams.h"
#include "common/src/network/NetworkManager.h"
#include "offline/PausableDownloadJob.h"
#include "pal/http/HttpConnection.h"
#include "tests/support/Host.h"
#include "tests/support/offline/OfflineKit.h"

#include <malloc.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// A large archive through the download job, against a bare connection whose chunks a thread of their own writes to a
// file beside the transfer, as the job's worker does. The memory line is the most that the native heap grew during a
// download, as a share of the archive.

namespace {

using namespace CacheDownload;
using namespace Network;

constexpr std::size_t ARCHIVE_BYTES = 20'000'000;
constexpr const char* PATH = "/data/archive.zip";
/// What the job hands its worker at a time.
constexpr std::size_t BLOCK_BYTES = 256 * 1024;

/// Writes the chunks that it is given on a thread of its own, in their order.
class Copy {
public:
    explicit Copy(const char* path) : writer_([this, path] { write(path); }) {}

    ~Copy()
    {
        give(nullptr);
        writer_.join();
    }

    void onChunk(vboost::shared_ptr<HttpConnection>, vboost::shared_ptr<DataChunk> chunk) { give(std::move(chunk)); }
    void onFinished(vboost::shared_ptr<HttpConnection>, int status) { finished = status == 0; }

    bool finished = false;

private:
    void give(vboost::shared_ptr<DataChunk> chunk)
    {
        const std::lock_guard lock(mutex_);
        chunks_.push_back(std::move(chunk));
        more_.notify_one();
    }

    void write(const char* path)
    {
        IO::FileOutputStream file;
        file.init(path);
        std::deque<vboost::shared_ptr<DataChunk>> taken;
        std::vector<unsigned char> block;
        block.reserve(BLOCK_BYTES + BLOCK_BYTES / 4);
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                more_.wait(lock, [this] { return !chunks_.empty(); });
                taken.swap(chunks_);
            }
            // Blocks rather than chunks, as the job writes them.
            bool last = false;
            for (const auto& chunk : taken) {
                last = last || !chunk;
                if (chunk)
                    block.insert(block.end(), chunk->bytes.begin(), chunk->bytes.end());
            }
            if (block.size() >= BLOCK_BYTES || last) {
                file.writeBytes(block);
                block.clear();
            }
            if (last)
                return;
            taken.clear();
        }
    }

    std::mutex mutex_;
    std::condition_variable more_;
    std::deque<vboost::shared_ptr<DataChunk>> chunks_;
    std::thread writer_;
};

double heapBytes()
{
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

double ratioFor(Testing::Host& host, const Worker& worker, size_t bytes)
{
    const Testing::Service service;
    const std::string url = serveArchive(service, Testing::noise(bytes));
    const std::filesystem::path file = host.folder() / (PATH + 1);

    const auto complete = [&](const bool& finished, const std::function<void()>& close) {
        if (!host.runUntil([&] { return finished; }))
            throw std::runtime_error("the download failed");
        close();
        if (std::filesystem::file_size(file) != bytes)
            throw std::runtime_error("the download is incomplete");
        kdRemove(PATH);
    };
    const auto download = [&] {
        bool finished = false;
        const auto job = vboost::make_shared<PausableDownloadJob>(url, PATH, bytes, worker, [&](auto event, int64_t) {
            finished = event == PausableDownloadJob::Event::FINISHED;
        });
        job->resume();
        complete(finished, [] {});
    };
    const auto bare = [&] {
        auto copy = std::make_unique<Copy>(PATH);
        // The same request as the job's, which asks Java for the connection of a resumable download.
        const auto request = HttpRequest::create(url, "GET", HttpRequest::DEFAULT_TIMEOUT_MS, true);
        const auto connection =
            vboost::make_shared<HttpConnection>(request, vboost::weak_ptr<NetworkSpeedCollector>(), 0);
        connection->setOnBodyDataReceivedCallback(vboost::bind<&Copy::onChunk>(copy.get()), false);
        connection->setOnFinishedCallback(vboost::bind<&Copy::onFinished>(copy.get()));
        connection->start();
        complete(copy->finished, [&] { copy.reset(); });
    };
    download();
    return Bench::ratioOf(download, bare, 5);
}

} // namespace

int main()
{
    Testing::Host host(Testing::Host::Start::AT_ONCE, Testing::Host::Checks::OFF);
    const Worker worker = Tasking::TaskManager::create();
    NetworkManager::getInstance();
    constexpr double TARGET = 1.15;
    Bench::report("download", ratioFor(host, worker, ARCHIVE_BYTES), TARGET);
    Bench::report("download-tenfold", ratioFor(host, worker, 10 * ARCHIVE_BYTES), TARGET);

    const Testing::Service service;
    const std::string url = serveArchive(service, Testing::noise(10 * ARCHIVE_BYTES));
    const double before = heapBytes();
    double peak = before;
    bool finished = false;
    const auto job =
        vboost::make_shared<PausableDownloadJob>(url, PATH, 10 * ARCHIVE_BYTES, worker, [&](auto event, int64_t) {
            finished = event == PausableDownloadJob::Event::FINISHED;
            peak = std::max(peak, heapBytes());
        });
    job->resume();
    if (!host.runUntil([&] { return finished; }))
        throw std::runtime_error("the download failed");
    Bench::report("download-memory", (peak - before) / (10 * ARCHIVE_BYTES), 0.15);
}
