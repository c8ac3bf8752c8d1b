package vorlat.core;

import phone.Sensors;

final class ProximityListener extends Subscription<Boolean> {
    private final long handle;

    ProximityListener(long handle) {
        super(Sensors.PROXIMITY);
        this.handle = handle;
    }

    @Override
    public void accept(Boolean near) {
        signal(handle, near);
    }

    private native void signal(long handle, boolean near);
}
