/*
 * Feeds invented readings to the accelerometer and the compass and checks what comes out. A
 * reading enters through one of the Phone::report functions, waits until runPending, and then
 * reaches a listener or callback; Phone::isAccelerometerOn and Phone::isCompassOn tell whether the
 * sensor still runs.
 */
#include "common/src/location/Accelerometer.h"
#include "common/src/location/Compass.h"
#include "tests/support/HostTest.h"
#include "tests/support/ScriptedPhone.h"

#include <gmock/gmock.h>

namespace {

namespace Phone = Testing::ScriptedPhone;
using testing::ElementsAre;

using SensorsTest = Testing::HostTest;

struct Listener final : Sensors::AccelerometerListener {
    void onAccelerate(const Sensors::Accelerometer*, vboost::shared_ptr<Sensors::Acceleration> sample) override
    {
        values.insert(values.end(), {sample->getX(), sample->getY(), sample->getZ()});
        timestamp = sample->getTimestamp();
    }

    std::vector<float> values;
    int64_t timestamp = 0;
};

TEST_F(SensorsTest, TheAccelerometerIsOnExactlyWhileItHasListeners)
{
    stopClock();
    auto& accelerometer = *Sensors::Accelerometer::getInstance();
    accelerometer.setUpdateInterval(0.02F);
    // 0.02 s times 1,000,000 gives the 20000 microseconds expected on the Java side.
    EXPECT_EQ(Testing::callHost<jint>("phone/Sensors", "accelerometerIntervalMicros", "()I"), 20000);
    EXPECT_FALSE(Phone::isAccelerometerOn());

    Listener listener;
    Listener stranger;
    accelerometer.addAccelerometerListener(&listener);
    // Registrations are counted: two adds less one removal leave one, so one report brings three
    // values, and the last removal turns the sensor off.
    accelerometer.addAccelerometerListener(&listener);
    accelerometer.removeAccelerometerListener(&listener);
    accelerometer.removeAccelerometerListener(&stranger);
    Phone::reportAcceleration(0.5F, -1, 9.8F);
    runPending();
    EXPECT_THAT(listener.values, ElementsAre(0.5F, -1, 9.8F));
    // Equal only because the clock was stopped at the start.
    EXPECT_EQ(listener.timestamp, kdGetTimeUST());

    accelerometer.removeAccelerometerListener(&listener);
    EXPECT_FALSE(Phone::isAccelerometerOn());
}

TEST_F(SensorsTest, TheCompassTruncatesAndARestartTakesOverTheReadingsOnTheirWay)
{
    std::vector<int> azimuths;
    Sensor::Compass compass;
    compass.start([&](int) { azimuths.push_back(-1); });
    Phone::reportAzimuth(10);
    compass.start([&](int azimuth) { azimuths.push_back(azimuth); });
    // The 10 was reported under the first callback, which would have added -1, but the second gets
    // it. 359.9 is cut to 359, not rounded to 360.
    Phone::reportAzimuth(359.9F);
    runPending();
    EXPECT_THAT(azimuths, ElementsAre(10, 359));

    Phone::reportAzimuth(20);
    compass.cancel();
    runPending();
    EXPECT_THAT(azimuths, ElementsAre(10, 359));
    EXPECT_FALSE(Phone::isCompassOn());
}

} // namespace
