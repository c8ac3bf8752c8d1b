#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/network/NetworkTaskHolder.h"
#include "common/src/network/NetworkTaskRetryPolicy.h"
#include "offline/Workers.h"

namespace CacheDownload {

/// Downloads one file, continuing from whatever is on disk. The bytes are collected in blocks, which the worker appends
/// only at the length they are meant for. Owned by a shared pointer, which the event callback may release.
class PausableDownloadJob final : public vboost::enable_shared_from_this<PausableDownloadJob> {
public:
    enum class Event {
        FINISHED,
        BYTES_RECEIVED,
        BYTES_WRITTEN,
        WRITE_FAILED,   ///< The job has stopped. A BYTES_WRITTEN for what did reach the file comes first.
        REQUEST_FAILED, ///< After the retries. The job is paused.
        RESTARTED,      ///< The server sent the whole file in place of the rest.
        OVERRUN,        ///< The server sent more than the file's size or an archive's limit. The job has stopped.
    };

    using EventCallback = std::function<void(Event, int64_t writtenBytes)>;

    /// An `expectedSize` of 0 means that it is not known. A server that sends more than that size, or in any case more
    /// than CacheExtractorJob::MAX_ARCHIVE_BYTES, fails the job.
    PausableDownloadJob(std::string url, std::string filePath, uint64_t expectedSize, Worker worker,
                        EventCallback onEvent);

    /// What became of one block. The size is 0 when the file could not be opened or did not have the expected length.
    struct Appended {
        int64_t fileSize = 0;
        int64_t written = 0;
        bool whole = false;
    };

    void resume();
    void pause();

    /// For good: the file is left alone from here on, and nothing more is reported.
    void stop();

    /// The caller has queued the move of the file on the same worker; later blocks go to the new path.
    void onFilePathChanged(std::string path) { filePath_ = std::move(path); }

    /// The archive is served from there now: the next request asks there, and one that runs goes on where it is.
    void onUrlChanged(std::string url) { url_ = std::move(url); }

private:
    class PartialDownloadTask;
    enum class State { MEASURING, PAUSED, DOWNLOADING, FINISHED };

    void onFileSizeKnown(int64_t size);
    void requestRest();
    void onDownloadingStartedFromBegining();
    void onBytesRecieved(IO::ByteSpan bytes);
    void onFinished(int status);
    void flushInternalBuffer();
    void onBlockWritten(const Appended& appended);
    void finishIfAllWritten();
    [[nodiscard]] bool isExpectedSize(int64_t bytes) const;
    [[nodiscard]] int64_t maxSize() const;
    void notify(Event event);

    std::string url_;
    std::string filePath_;
    uint64_t expectedSize_;
    EventCallback onEvent_;

    State state_ = State::MEASURING;
    bool resumeRequested_ = false;
    bool receivedAll_ = false;
    bool waitingForDisk_ = false;
    bool serverIgnoresRanges_ = false;
    int64_t receivedBytes_ = 0; ///< On disk, queued, or in the buffer.
    int64_t writtenBytes_ = 0;
    IO::Bytes buffer_;
    std::vector<IO::Bytes> spareBlocks_; ///< Written ones, to be filled again: fresh memory costs a fault a page.

    WorkQueue fileWork_;
    std::optional<Network::NetworkTaskBasicRetryPolicy> retryPolicy_;
    Network::NetworkTaskHolder taskHolder_;
};

} // namespace CacheDownload
