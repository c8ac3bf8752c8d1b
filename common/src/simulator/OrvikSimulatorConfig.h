#pragma once

#include "common/src/util/Singleton.h"

#include <cstdint>

namespace IO {
class OutputStream;
}

namespace Simulator {

namespace Accuracy {

/// With NO, a route is played as FINE and a track as it was recorded.
enum Value : int32_t { NO, COARSE, MEDIUM, FINE };

[[nodiscard]] const char* toString(Value level);

/// Metres; -1 for NO.
[[nodiscard]] float toDistance(Value level);

} // namespace Accuracy

/// How the simulator plays; a change takes effect at the next tick. The setters take any value, and only the steps
/// keep to a range. Main thread only.
class OrvikSimulatorConfig final : public Util::Singleton<OrvikSimulatorConfig> {
public:
    /// How many times faster than it was recorded a track plays.
    [[nodiscard]] int getTrackScale() const { return trackScale_; }
    void setTrackScale(int scale) { trackScale_ = scale; }
    void increasePlaybackRate();
    void decreasePlaybackRate();

    /// Along a route, in km/h; negative is backwards.
    [[nodiscard]] int getSpeed() const { return speed_; }
    void setSpeed(int speed) { speed_ = speed; }
    void increaseRouteSpeed();
    void decreaseRouteSpeed();

    [[nodiscard]] int getPositionDeviation() const { return positionDeviation_; }
    void setPositionDeviation(int centimetres) { positionDeviation_ = centimetres; }
    void increasePositionDeviation();
    void decreasePositionDeviation();

    [[nodiscard]] int getBearingDeviation() const { return bearingDeviation_; }
    void setBearingDeviation(int degrees) { bearingDeviation_ = degrees; }
    void increaseBearingDeviation();
    void decreaseBearingDeviation();

    [[nodiscard]] Accuracy::Value getAccuracy() const { return accuracy_; }
    void setAccuracy(Accuracy::Value level) { accuracy_ = level; }
    void setNextAccuracy();

    /// No player reads it.
    [[nodiscard]] bool getUseMacroRouteGeometry() const { return useMacroRouteGeometry_; }
    void setUseMacroRouteGeometry(bool use) { useMacroRouteGeometry_ = use; }

    void writeToStream(IO::OutputStream& out) const;

private:
    int trackScale_ = 1;
    int speed_ = 60;
    int positionDeviation_ = 0;
    int bearingDeviation_ = 0;
    Accuracy::Value accuracy_ = Accuracy::NO;
    bool useMacroRouteGeometry_ = false;
};

} // namespace Simulator
