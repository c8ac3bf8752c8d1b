package vorlat.core;

import phone.Sensors;

final class Accelerometer extends Subscription<Sensors.Acceleration> {
    private final long owner;

    Accelerometer(long owner) {
        super(Sensors.ACCELEROMETER);
        this.owner = owner;
    }

    @CalledByEngine
    void enable() {
        start();
    }

    @CalledByEngine
    void disable() {
        cancel();
    }

    @CalledByEngine
    void setUpdateInterval(int micros) {
        Sensors.setAccelerometerIntervalMicros(micros);
    }

    @Override
    public void accept(Sensors.Acceleration sample) {
        postAccelerometerEvent(owner, sample.x(), sample.y(), sample.z());
    }

    private native void postAccelerometerEvent(long owner, float x, float y, float z);
}
