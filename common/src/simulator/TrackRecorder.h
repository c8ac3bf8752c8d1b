#pragma once

#include "common/src/simulator/Recorder.h"
#include "common/src/simulator/UserTrack.h"
#include "pal/core/EventData.h"
#include "pal/vboost/vboost.h"

namespace Tasking {
class TaskManager;
}

namespace Simulator {

/// Records fixes as gzipped GPX files in "/tmp/tracks", which the shared worker writes. A failed write goes unnoticed.
class TrackRecorder final : public Recorder {
public:
    explicit TrackRecorder(Ticker& ticker);

    /// Waits for the saves that are under way, but does not save the held points.
    ~TrackRecorder() override;

    /// The point gets the present time.
    void onGpsLocationUpdated(const KDGpsFixVRL& fix);

private:
    class SaveTask;

    [[nodiscard]] size_t size() const override { return track_.points.size(); }
    [[nodiscard]] KDtime getFrontTime() const override { return track_.points.front().time; }
    [[nodiscard]] KDtime getBackTime() const override { return track_.points.back().time; }
    void clear() override { track_.points.clear(); }
    void save(const std::string& path, bool intermediate) override;

    /// Asked for at construction, so that it is the older singleton and still there at destruction.
    Tasking::TaskManager& worker_;
    Track::UserTrack track_;
    std::vector<vboost::shared_ptr<SaveTask>> pendingSaves_;
};

} // namespace Simulator
