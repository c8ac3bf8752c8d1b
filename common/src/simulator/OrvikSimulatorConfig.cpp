#include "common/src/simulator/OrvikSimulatorConfig.h"

#include "common/src/io/OutputStream.h"
#include "pal/core/Arithmetic.h"

#include <algorithm>
#include <array>

namespace Simulator {
namespace {

struct Level {
    const char* name;
    float metres;
};

constexpr std::array<Level, 4> LEVELS{{{"No", -1}, {"Coarse", 100}, {"Medium", 62.5F}, {"Fine", 25}}};

constexpr int MAX_TRACK_SCALE = 256;
constexpr int MAX_SPEED_KMH = 1000;
constexpr int CRAWLING_KMH = 10;
constexpr int SPEED_STEP_KMH = 5;
constexpr int MAX_POSITION_DEVIATION_CM = 6000;
constexpr int POSITION_STEP_CM = 50;
constexpr int MAX_BEARING_DEVIATION_DEGREES = 180;
constexpr int BEARING_STEP_DEGREES = 5;

size_t indexOf(Accuracy::Value level)
{
    return static_cast<size_t>(level) % LEVELS.size();
}

int raised(int value, int step, int limit)
{
    return std::min(value, limit - step) + step;
}

int lowered(int value, int step, int limit)
{
    return std::max(value, limit + step) - step;
}

} // namespace

const char* Accuracy::toString(Value level)
{
    return LEVELS[indexOf(level)].name;
}

float Accuracy::toDistance(Value level)
{
    return LEVELS[indexOf(level)].metres;
}

void OrvikSimulatorConfig::increasePlaybackRate()
{
    if (trackScale_ < MAX_TRACK_SCALE)
        trackScale_ = Pal::saturate(int64_t{trackScale_} * 2);
}

void OrvikSimulatorConfig::decreasePlaybackRate()
{
    if (trackScale_ > 1)
        trackScale_ /= 2;
}

void OrvikSimulatorConfig::increaseRouteSpeed()
{
    const bool crawling = -CRAWLING_KMH <= speed_ && speed_ < CRAWLING_KMH;
    speed_ = raised(speed_, crawling ? 1 : SPEED_STEP_KMH, MAX_SPEED_KMH);
}

void OrvikSimulatorConfig::decreaseRouteSpeed()
{
    const bool crawling = -CRAWLING_KMH < speed_ && speed_ <= CRAWLING_KMH;
    speed_ = lowered(speed_, crawling ? 1 : SPEED_STEP_KMH, -MAX_SPEED_KMH);
}

void OrvikSimulatorConfig::increasePositionDeviation()
{
    positionDeviation_ = raised(positionDeviation_, POSITION_STEP_CM, MAX_POSITION_DEVIATION_CM);
}

void OrvikSimulatorConfig::decreasePositionDeviation()
{
    positionDeviation_ = lowered(positionDeviation_, POSITION_STEP_CM, 0);
}

void OrvikSimulatorConfig::increaseBearingDeviation()
{
    bearingDeviation_ = raised(bearingDeviation_, BEARING_STEP_DEGREES, MAX_BEARING_DEVIATION_DEGREES);
}

void OrvikSimulatorConfig::decreaseBearingDeviation()
{
    bearingDeviation_ = lowered(bearingDeviation_, BEARING_STEP_DEGREES, 0);
}

void OrvikSimulatorConfig::setNextAccuracy()
{
    accuracy_ = static_cast<Accuracy::Value>((indexOf(accuracy_) + 1) % LEVELS.size());
}

void OrvikSimulatorConfig::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(trackScale_);
    out.writeInt(speed_);
    out.writeInt(positionDeviation_);
    out.writeInt(bearingDeviation_);
    out.writeInt(accuracy_);
    out.writeBool(useMacroRouteGeometry_);
}

} // namespace Simulator
