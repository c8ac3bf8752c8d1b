#include "offline/PausableDownloadJob.h"

#include "common/src/io/FileStreams.h"
#include "common/src/network/NetworkTask.h"
#include "offline/CacheExtractorJob.h"
#include "offline/Housekeeping.h"

#include <algorithm>
#include <utility>

namespace CacheDownload {

namespace {

constexpr std::size_t BLOCK_BYTES = 256 * 1024;
constexpr int RETRY_DELAY_MS = 2000;
constexpr int RETRIES = 5;

/// A connection cannot be slowed down. When this much is waiting for the disk it is dropped, and taken up again later.
constexpr int64_t MAX_BACKLOG_BYTES = 16 * 1024 * 1024;

/// A file that is not exactly as long as expected is left untouched, so that no byte lands at the wrong place.
PausableDownloadJob::Appended append(const std::string& path, int64_t expectedOffset, IO::ByteSpan block)
{
    const KDFilePtr file(kdFopen(path.c_str(), "ab"));
    if (!file || kdFseek(file.get(), 0, KD_SEEK_END) != 0 || kdFtell(file.get()) != expectedOffset)
        return {};
    const auto written = static_cast<int64_t>(kdFwrite(block.data(), 1, block.size(), file.get()));
    return {.fileSize = expectedOffset + written, .written = written, .whole = written == std::ssize(block)};
}

} // namespace

/// One request for the file from an offset on. The job cancels it before it goes.
class PausableDownloadJob::PartialDownloadTask final : public Network::NetworkTask {
public:
    PartialDownloadTask(PausableDownloadJob& job, int64_t offset) : job_(job), offset_(offset) {}

    [[nodiscard]] bool isReadyToPerform() const override { return true; }
    [[nodiscard]] int getPriority() const override { return Network::PRIORITY_TOP; }

    /// The body goes to the archive file as it comes, and is held in memory only up to MAX_BACKLOG_BYTES.
    [[nodiscard]] Pal::SizeCap getReplyCap() const override { return {"map download", Pal::SizeCap::UNCAPPED}; }
    [[nodiscard]] bool recieveResponseBodyByParts() const override { return true; }

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override
    {
        auto request = Network::HttpRequest::create(job_.url_, "GET", Network::HttpRequest::DEFAULT_TIMEOUT_MS, true);
        if (offset_ > 0)
            request->addHeader("Range", "bytes=" + std::to_string(offset_) + '-');
        return request;
    }

    void onResponseRecieved(vboost::shared_ptr<Network::HttpResponse> response) override
    {
        if (offset_ > 0 && response->getStatusCode() == Network::HTTP_OK)
            job_.onDownloadingStartedFromBegining();
    }

    void onBytesReceived(const std::vector<unsigned char>& bytes) override { job_.onBytesRecieved(bytes); }
    void onFinished(int status) override { job_.onFinished(status); }

private:
    PausableDownloadJob& job_;
    int64_t offset_;
};

PausableDownloadJob::PausableDownloadJob(std::string url, std::string filePath, uint64_t expectedSize, Worker worker,
                                         EventCallback onEvent)
    : url_(std::move(url))
    , filePath_(std::move(filePath))
    , expectedSize_(expectedSize)
    , onEvent_(std::move(onEvent))
    , fileWork_(std::move(worker))
{
    fileWork_.run(
        [path = filePath_](const Cancelled&) {
            kdMkdirAllVRL(path.c_str());
            return sizeOfFile(path).value_or(0);
        },
        [this](int64_t size) { onFileSizeKnown(size); });
}

void PausableDownloadJob::resume()
{
    resumeRequested_ = state_ == State::MEASURING;
    if (state_ != State::PAUSED)
        return;
    state_ = State::DOWNLOADING;
    receivedAll_ = receivedAll_ || isExpectedSize(writtenBytes_);
    if (receivedAll_) {
        finishIfAllWritten();
    } else {
        retryPolicy_.emplace(RETRY_DELAY_MS, RETRIES);
        requestRest();
    }
}

void PausableDownloadJob::pause()
{
    resumeRequested_ = false;
    if (state_ != State::DOWNLOADING)
        return;
    state_ = State::PAUSED;
    waitingForDisk_ = false;
    spareBlocks_.clear();
    retryPolicy_.reset();
    taskHolder_.cancel();
}

void PausableDownloadJob::stop()
{
    pause();
    fileWork_.cancelAll();
    state_ = State::FINISHED;
}

void PausableDownloadJob::onFileSizeKnown(int64_t size)
{
    state_ = State::PAUSED;
    receivedBytes_ = writtenBytes_ = size;
    if (resumeRequested_)
        resume();
}

void PausableDownloadJob::requestRest()
{
    // The retries are the job's own, because each one starts from a new offset.
    taskHolder_.submitNoRetries(vboost::make_shared<PartialDownloadTask>(*this, receivedBytes_));
}

void PausableDownloadJob::onDownloadingStartedFromBegining()
{
    serverIgnoresRanges_ = true;
    fileWork_.cancelAll();
    buffer_.clear();
    receivedBytes_ = writtenBytes_ = 0;
    fileWork_.run([path = filePath_](const Cancelled&) { return IO::FileOutputStream().init(path.c_str()); },
                  [this](bool) {
                      const auto self = shared_from_this();
                      notify(Event::RESTARTED);
                      finishIfAllWritten();
                  });
}

void PausableDownloadJob::onBytesRecieved(IO::ByteSpan bytes)
{
    // A server that goes on beyond the end would fill the storage; nothing past the end is kept.
    if (receivedBytes_ + std::ssize(bytes) > maxSize()) {
        stop();
        notify(Event::OVERRUN);
        return;
    }
    buffer_.reserve(BLOCK_BYTES + BLOCK_BYTES / 4);
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    receivedBytes_ += std::ssize(bytes);
    if (buffer_.size() >= BLOCK_BYTES)
        flushInternalBuffer();

    if (receivedBytes_ - writtenBytes_ > MAX_BACKLOG_BYTES && !serverIgnoresRanges_) {
        waitingForDisk_ = true;
        taskHolder_.cancel();
    }
    notify(Event::BYTES_RECEIVED);
}

void PausableDownloadJob::onFinished(int status)
{
    taskHolder_.onFinished();
    retryPolicy_->onStatusCodeRecieved(status);
    if (retryPolicy_->isNeedRetry()) {
        retryPolicy_->performRetry([this] { requestRest(); });
        return;
    }

    // A range that cannot be satisfied is one that starts at the end of the file.
    receivedAll_ = status == Network::HTTP_OK || status == Network::HTTP_PARTIAL_CONTENT ||
                   status == Network::HTTP_RANGE_NOT_SATISFIABLE || (status == 0 && isExpectedSize(receivedBytes_));
    if (receivedAll_) {
        flushInternalBuffer();
        finishIfAllWritten();
    } else {
        pause();
        notify(Event::REQUEST_FAILED);
    }
}

void PausableDownloadJob::flushInternalBuffer()
{
    if (buffer_.empty())
        return;
    const int64_t offset = receivedBytes_ - std::ssize(buffer_);
    const auto block = vboost::make_shared<IO::Bytes>(std::exchange(buffer_, {}));
    fileWork_.run([path = filePath_, offset, block](const Cancelled&) { return append(path, offset, *block); },
                  [this, block](const Appended& appended) {
                      block->clear();
                      spareBlocks_.push_back(std::move(*block));
                      onBlockWritten(appended);
                  });
    if (!spareBlocks_.empty()) {
        buffer_ = std::move(spareBlocks_.back());
        spareBlocks_.pop_back();
    }
}

void PausableDownloadJob::onBlockWritten(const Appended& appended)
{
    const auto self = shared_from_this();
    writtenBytes_ = appended.fileSize;
    if (!appended.whole) {
        // What did reach the file is told first. A callback that stopped the job wants to hear nothing more.
        if (appended.written > 0)
            notify(Event::BYTES_WRITTEN);
        if (state_ != State::FINISHED) {
            stop();
            notify(Event::WRITE_FAILED);
        }
        return;
    }
    if (fileWork_.isIdle() && std::exchange(waitingForDisk_, false))
        requestRest();
    notify(Event::BYTES_WRITTEN);
    finishIfAllWritten();
}

void PausableDownloadJob::finishIfAllWritten()
{
    if (receivedAll_ && fileWork_.isIdle() && std::exchange(state_, State::FINISHED) != State::FINISHED)
        notify(Event::FINISHED);
}

bool PausableDownloadJob::isExpectedSize(int64_t bytes) const
{
    return expectedSize_ != 0 && std::cmp_equal(bytes, expectedSize_);
}

int64_t PausableDownloadJob::maxSize() const
{
    // A larger archive could never be extracted, whatever size the list announces for it.
    constexpr auto LIMIT = static_cast<uint64_t>(CacheExtractorJob::MAX_ARCHIVE_BYTES);
    return static_cast<int64_t>(expectedSize_ != 0 ? std::min(expectedSize_, LIMIT) : LIMIT);
}

void PausableDownloadJob::notify(Event event)
{
    const auto self = shared_from_this();
    onEvent_(event, writtenBytes_);
}

} // namespace CacheDownload
