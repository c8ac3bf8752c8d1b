#pragma once

namespace Simulator {

/// What the satellite provider needs to know of a simulator that replaces or records its fixes.
class AbstractSimulator {
public:
    virtual ~AbstractSimulator() = default;

    /// While true, real fixes are dropped.
    [[nodiscard]] virtual bool isPlayingGpsEvents() const = 0;

    /// While true, every fix that is let through, real or simulated, is shown to `onGpsLocationUpdated` unfiltered.
    [[nodiscard]] virtual bool isRecordingGpsEvents() const = 0;

    virtual void onGpsLocationUpdated(float latitude, float longitude, float speed, float course, float accuracy,
                                      float extra, int precision) = 0;
};

} // namespace Simulator
