#pragma once

namespace Simulator {

/// The commands of a debug menu. A route and a track never play together; recording is independent of both.
/// Main thread only.
class SimulatorWrapper {
public:
    /// Plays the map's active route, if there is one.
    static void startPlayingRoute();
    static void stopPlayingRoute();
    [[nodiscard]] static bool isPlayingRoute();

    /// Plays "/tmp/route.gpx", if it can be read, and has the map follow.
    static void startPlayingTrack();
    static void stopPlayingTrack();
    [[nodiscard]] static bool isPlayingTrack();

    static void startRecordingTrack();
    static void stopRecordingTrack();
    [[nodiscard]] static bool isRecordingTrack();
};

} // namespace Simulator
