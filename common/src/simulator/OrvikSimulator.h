#pragma once

#include "common/src/location/AbstractSimulator.h"
#include "common/src/math/LatLon.h"
#include "common/src/simulator/RoutePlayer.h"
#include "common/src/simulator/TrackPlayer.h"
#include "common/src/simulator/TrackRecorder.h"
#include "common/src/util/Singleton.h"
#include "pal/core/Thread.h"

#include <optional>

namespace Simulator {

/// A development aid that plays made-up fixes and records tracks. It has an effect only once it is given to
/// `LocationManager::setSimulator`, which the application never does. Main thread only.
class OrvikSimulator final : public Util::Singleton<OrvikSimulator>, public AbstractSimulator {
public:
    OrvikSimulator();

    void startPlayingRoute(const vboost::shared_ptr<Orvik::Routing::Route>& route) { routePlayer_.startPlaying(route); }
    void stopPlayingRoute() { routePlayer_.stopPlaying(); }
    [[nodiscard]] bool isPlayingRoute() const { return routePlayer_.isPlaying(); }

    void startPlayingTrack(Track::UserTrack track) { trackPlayer_.startPlaying(std::move(track)); }
    void stopPlayingTrack() { trackPlayer_.stopPlaying(); }
    [[nodiscard]] bool isPlayingTrack() const { return trackPlayer_.isPlaying(); }

    /// The track that plays and the index of its next point. False while none plays.
    bool getTrack(Track::UserTrack& track, size_t& index) const;

    /// The point that is played next, if there is one.
    [[nodiscard]] std::optional<Track::TrackPoint> getCurrentTrackPoint() const;

    void startRecordingTrack() { recorder_.startRecording(); }
    void stopRecordingTrack() { recorder_.stopRecording(); }
    [[nodiscard]] bool isRecordingTrack() const { return recorder_.isRecording(); }
    void eraseHistory() { recorder_.eraseHistory(); }
    [[nodiscard]] std::vector<Recorder::EntryContent> getLastTracks(size_t maxCount, std::chrono::seconds maxAge) const;

    /// There are no macros, so there is nobody to hear of these events either.
    [[nodiscard]] static bool isPlayingMacro() { return false; }
    [[nodiscard]] static bool isRecordingMacro() { return false; }
    void onBuildRoute(const std::vector<LatLon>& /*points*/, bool /*rebuild*/) {}
    void onRouteCleared() {}
    void onDebugEvent(const std::string& /*text*/) {}

    [[nodiscard]] bool isPlayingGpsEvents() const override { return isPlayingTrack() || isPlayingRoute(); }
    [[nodiscard]] bool isRecordingGpsEvents() const override { return isRecordingTrack(); }
    void onGpsLocationUpdated(float latitude, float longitude, float speed, float course, float accuracy, float extra,
                              int precision) override;

    /// One tick: of the route player, the track player and the recorder, in this order.
    void update(Pal::Nanoseconds dt);

    /// The fix reaches the satellite provider later, marked as simulated.
    void postGpsLocationUpdatedEvent(const KDGpsFixVRL& fix) const;

private:
    KDThread* thread_;
    Ticker ticker_;
    RoutePlayer routePlayer_;
    TrackPlayer trackPlayer_;
    TrackRecorder recorder_;
};

} // namespace Simulator
