#include "common/src/simulator/TrackRecorder.h"

#include "common/src/simulator/GPXReader.h"
#include "common/src/tasking/TaskManager.h"

namespace Simulator {

class TrackRecorder::SaveTask final : public Tasking::Task {
public:
    SaveTask(TrackRecorder& recorder, std::string path, bool intermediate)
        : recorder_(recorder)
        , path_(std::move(path))
        , track_(recorder.track_)
        , intermediate_(intermediate)
    {}

    void runTask() override
    {
        Track::GPXReader::saveTrack(path_.substr(Track::GPXReader::DIRECTORY.size()), track_, /*gzip=*/true);
        recorder_.deleteExpired();
    }

    void onTaskCompleted() override
    {
        if (intermediate_ && getFileSize(path_) > FULL_PART_BYTES)
            recorder_.split();
        std::erase(recorder_.pendingSaves_, shared_from_this());
    }

private:
    static constexpr int64_t FULL_PART_BYTES = 102'400;

    TrackRecorder& recorder_;
    std::string path_;
    Track::UserTrack track_;
    bool intermediate_;
};

TrackRecorder::TrackRecorder(Ticker& ticker)
    : Recorder(ticker, "/tmp/tracks", "vwt")
    , worker_(*Tasking::TaskManager::getInstance())
{}

TrackRecorder::~TrackRecorder()
{
    // Each completion takes its task off the list.
    const auto pending = pendingSaves_;
    for (const auto& task : pending)
        worker_.wait(task, true);
}

void TrackRecorder::onGpsLocationUpdated(const KDGpsFixVRL& fix)
{
    if (!isRecording())
        return;
    track_.points.push_back({.latitude = fix.latitude,
                             .longitude = fix.longitude,
                             .speed = fix.speed,
                             .course = fix.course,
                             .accuracy = fix.accuracy,
                             .precision = fix.precision,
                             .time = kdTime()});
    handleEvent();
}

void TrackRecorder::save(const std::string& path, bool intermediate)
{
    pendingSaves_.push_back(vboost::make_shared<SaveTask>(*this, path, intermediate));
    worker_.schedule(pendingSaves_.back(), Tasking::PRIORITY_NORMAL);
}

} // namespace Simulator
