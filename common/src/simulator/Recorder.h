#pragma once

#include "common/src/io/Bytes.h"
#include "common/src/simulator/Ticker.h"

#include <string>

namespace Simulator {

/// Keeps recordings in a directory, as parts named after the time at which each recording began. It decides when a
/// part is saved, closed and deleted; the derived class holds the points and writes them. Main thread only.
class Recorder {
public:
    struct EntryContent {
        IO::Bytes content;
        std::string path;
    };

    virtual ~Recorder() = default;

    /// Points that are still held are dropped.
    void startRecording();
    void stopRecording();
    [[nodiscard]] bool isRecording() const { return share_ != nullptr; }

    /// At each tick.
    void update() { saveIfNeeded(/*force=*/false); }

    /// Has the part closed at the next update.
    void split() { splitRequested_ = true; }

    /// Deletes every file and the held points. A recording goes on.
    void eraseHistory();

    /// Youngest first. A file that cannot be read is left out.
    [[nodiscard]] std::vector<EntryContent> getLastEntriesContent(size_t maxCount, std::chrono::seconds maxAge) const;

protected:
    Recorder(Ticker& ticker, std::string directory, std::string_view extension);

    /// Of the held points. The times are asked for only while there are some.
    [[nodiscard]] virtual size_t size() const = 0;
    [[nodiscard]] virtual KDtime getFrontTime() const = 0;
    [[nodiscard]] virtual KDtime getBackTime() const = 0;
    virtual void clear() = 0;

    /// Writes all the held points. After an intermediate save the part goes on, and its file is written again.
    virtual void save(const std::string& path, bool intermediate) = 0;

    /// After each point that was added.
    void handleEvent() { saveIfNeeded(/*force=*/false); }

    /// -1 for what is not a file.
    [[nodiscard]] static int64_t getFileSize(const std::string& path);

    /// Keeps the 30 youngest files, of those that are at most 30 days old. Any thread may call.
    void deleteExpired() const;

private:
    struct FileInfo {
        std::string path;
        std::chrono::seconds age;

        /// Younger first.
        static bool compareAge(const FileInfo& a, const FileInfo& b) { return a.age < b.age; }
    };

    /// Saves or closes the part if that is due. With `force`, closing it is.
    void saveIfNeeded(bool force);

    [[nodiscard]] std::vector<FileInfo> getSortedEntries() const;
    /// The recording's name, and with `withPartIndex` the current part's.
    [[nodiscard]] std::string getFilename(bool withPartIndex) const;
    [[nodiscard]] std::string partPath() const;
    void resetFilename();
    void skipUsedParts();
    void closePart();

    Ticker& ticker_;
    const std::string directory_;
    const std::string suffix_;
    Ticker::Share share_;
    KDtime lastSaveTime_ = 0;
    std::string baseName_;
    int partIndex_ = 1;
    bool splitRequested_ = false;
};

} // namespace Simulator
