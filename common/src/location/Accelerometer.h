#pragma once

#include "common/src/util/Singleton.h"
#include "pal/core/ListenerList.h"
#include "pal/device/Services.h"

namespace Sensors {

class Accelerometer;

class Acceleration {
public:
    Acceleration(float x, float y, float z, int64_t timestamp) : x_(x), y_(y), z_(z), timestamp_(timestamp) {}

    [[nodiscard]] float getX() const { return x_; }
    [[nodiscard]] float getY() const { return y_; }
    [[nodiscard]] float getZ() const { return z_; }

    /// Nanoseconds since the epoch.
    [[nodiscard]] int64_t getTimestamp() const { return timestamp_; }

private:
    float x_;
    float y_;
    float z_;
    int64_t timestamp_;
};

class AccelerometerListener {
public:
    virtual void onAccelerate(const Accelerometer* accelerometer, vboost::shared_ptr<Acceleration> sample) = 0;

protected:
    ~AccelerometerListener() = default;
};

/// Shares the phone's accelerometer, which is on exactly while it has listeners. Main thread only.
class Accelerometer final : public Util::Singleton<Accelerometer> {
public:
    Accelerometer();

    /// Listeners are not owned. One that is added twice is called twice.
    void addAccelerometerListener(AccelerometerListener* listener);
    void removeAccelerometerListener(AccelerometerListener* listener);

    void setUpdateInterval(float seconds);

private:
    void onAccelerate(const KDEvent& event);

    Pal::ListenerList<AccelerometerListener*> listeners_;
    std::unique_ptr<KDAccelerometerVRL, decltype(&kdDismissAccelerometerVRL)> sensor_;
    Pal::EventSubscription samples_;
};

} // namespace Sensors
