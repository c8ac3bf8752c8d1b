package vorlat.core;

import phone.Sensors;

final class Compass extends Subscription<Float> {
    private final long handle;

    Compass(long handle) {
        super(Sensors.COMPASS);
        this.handle = handle;
    }

    @Override
    public void accept(Float azimuth) {
        signal(handle, azimuth);
    }

    private native void signal(long handle, float azimuth);
}
