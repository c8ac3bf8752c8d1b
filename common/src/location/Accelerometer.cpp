/*
 * Forwards the platform's accelerometer events to the registered listeners, each event as one
 * timestamped sample.
 */
#include "common/src/location/Accelerometer.h"

namespace Sensors {

Accelerometer::Accelerometer()
    : sensor_(kdAcquireAccelerometerVRL(this), kdDismissAccelerometerVRL)
    , samples_(KD_EVENT_ACCELEROMETER_VRL, this, [this](const KDEvent& event) { onAccelerate(event); })
{}

void Accelerometer::addAccelerometerListener(AccelerometerListener* listener)
{
    // Tested before the add: afterwards the list is never empty, and the sensor would stay off.
    if (listeners_.empty())
        kdEnableAccelerometerVRL(sensor_.get());
    listeners_.add(listener);
}

void Accelerometer::removeAccelerometerListener(AccelerometerListener* listener)
{
    // Removed before the test, so that the last listener to go switches the sensor off.
    listeners_.removeFirst(listener);
    if (listeners_.empty())
        kdDisableAccelerometerVRL(sensor_.get());
}

void Accelerometer::setUpdateInterval(float seconds)
{
    kdSetAccelerometerUpdateIntervalVRL(sensor_.get(), seconds);
}

void Accelerometer::onAccelerate(const KDEvent& event)
{
    const auto& [x, y, z] = Pal::payloadOf<KDAccelerationVRL>(event);
    listeners_.notify(&AccelerometerListener::onAccelerate, this,
                      vboost::make_shared<Acceleration>(x, y, z, event.timestamp));
}

} // namespace Sensors
