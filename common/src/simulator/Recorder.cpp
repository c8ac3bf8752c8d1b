#include "common/src/simulator/Recorder.h"

#include "common/src/io/FileManager.h"
#include "pal/core/Text.h"
#include "pal/fs/File.h"

#include <algorithm>
#include <utility>

namespace Simulator {
namespace {

constexpr KDtime SAVE_PERIOD_SECONDS = 61;
constexpr KDtime LONGEST_PART_SECONDS = 86'400;
constexpr std::chrono::days MAX_FILE_AGE{30};
constexpr size_t MAX_FILES = 30;
constexpr int BASE_YEAR = 1900;

std::string nameAfterLocalTime()
{
    const KDtime now = kdTime();
    KDTm time;
    kdLocaltime_r(&now, &time);
    return Text::format("%04d%02d%02d_%02d%02d%02d", time.tm_year + BASE_YEAR, time.tm_mon + 1, time.tm_mday,
                        time.tm_hour, time.tm_min, time.tm_sec);
}

} // namespace

Recorder::Recorder(Ticker& ticker, std::string directory, std::string_view extension)
    : ticker_(ticker)
    , directory_(std::move(directory))
    , suffix_(extension.empty() ? "" : "." + std::string(extension))
{}

void Recorder::startRecording()
{
    share_ = ticker_.takeShare();
    clear();
    splitRequested_ = false;
    resetFilename();
    lastSaveTime_ = kdTime();
}

void Recorder::stopRecording()
{
    saveIfNeeded(/*force=*/true);
    share_.reset();
}

void Recorder::saveIfNeeded(bool force)
{
    if (size() == 0)
        return;
    if (force || splitRequested_ || getBackTime() - getFrontTime() > LONGEST_PART_SECONDS) {
        closePart();
    } else if (kdTime() - lastSaveTime_ >= SAVE_PERIOD_SECONDS) {
        save(partPath(), true);
        lastSaveTime_ = kdTime();
    }
}

void Recorder::eraseHistory()
{
    kdRmdirAllVRL(directory_.c_str());
    clear();
    splitRequested_ = false;
}

std::vector<Recorder::EntryContent> Recorder::getLastEntriesContent(size_t maxCount, std::chrono::seconds maxAge) const
{
    const std::vector<FileInfo> files = getSortedEntries();
    std::vector<EntryContent> entries;
    for (size_t i = 0; i < std::min(maxCount, files.size()) && files[i].age <= maxAge; ++i) {
        if (auto content = IO::FileManager::readFile(files[i].path))
            entries.push_back({std::move(*content), files[i].path});
    }
    return entries;
}

int64_t Recorder::getFileSize(const std::string& path)
{
    KDStat stat;
    return kdStat(path.c_str(), &stat) == 0 && !stat.isDirectory() ? stat.size : -1;
}

void Recorder::deleteExpired() const
{
    const std::vector<FileInfo> files = getSortedEntries();
    for (size_t i = 0; i < files.size(); ++i) {
        if (i >= MAX_FILES || files[i].age > MAX_FILE_AGE)
            kdRemove(files[i].path.c_str());
    }
}

std::vector<Recorder::FileInfo> Recorder::getSortedEntries() const
{
    std::vector<std::string> paths;
    if (kdAccess(directory_.c_str(), KD_F_OK) == 0)
        IO::FileManager::scanDirectory(directory_, paths);

    const KDtime now = kdTime();
    std::vector<FileInfo> files;
    for (const std::string& path : paths) {
        if (KDStat stat; kdStat(path.c_str(), &stat) == 0)
            files.push_back({path, std::chrono::seconds(now - stat.modificationTime)});
    }
    std::ranges::sort(files, FileInfo::compareAge);
    return files;
}

std::string Recorder::getFilename(bool withPartIndex) const
{
    return withPartIndex ? baseName_ + "_" + std::to_string(partIndex_) : baseName_;
}

std::string Recorder::partPath() const
{
    return directory_ + "/" + getFilename(/*withPartIndex=*/true) + suffix_;
}

void Recorder::resetFilename()
{
    // Within the same second the numbering goes on, since the earlier parts may not have reached the disk yet.
    if (const std::string name = nameAfterLocalTime(); std::exchange(baseName_, name) != name)
        partIndex_ = 1;
    skipUsedParts();
}

void Recorder::skipUsedParts()
{
    while (getFileSize(partPath()) >= 0)
        ++partIndex_;
}

void Recorder::closePart()
{
    save(partPath(), false);
    clear();
    lastSaveTime_ = kdTime();
    splitRequested_ = false;
    ++partIndex_;
    skipUsedParts();
}

} // namespace Simulator
