#pragma once

#include "common/src/simulator/Player.h"
#include "common/src/simulator/UserTrack.h"

namespace Simulator {

/// Replays a track at its recorded times, hastened by the configured scale, and stops by itself after the last point.
class TrackPlayer final : public Player {
public:
    using Player::Player;

    /// The points that share the first one's time are played at once.
    void startPlaying(Track::UserTrack track);

    void update(Pal::Nanoseconds dt) override;

    [[nodiscard]] const Track::UserTrack& getData() const { return track_; }

    /// Of the point that is played next.
    [[nodiscard]] size_t getCurrentPointIndex() const { return next_; }

    /// The moment of the recording that playback has reached, since the epoch. It saturates in the year 2262.
    [[nodiscard]] Pal::Nanoseconds getRealTime() const;

private:
    [[nodiscard]] bool isFinished() const { return next_ == track_.points.size(); }
    [[nodiscard]] std::chrono::seconds offsetOfNextPoint() const;
    void onEvent(const Track::TrackPoint& point) const;

    Track::UserTrack track_;
    size_t next_ = 0;
    Pal::Nanoseconds elapsed_{}; ///< In the recording's time.
};

} // namespace Simulator
