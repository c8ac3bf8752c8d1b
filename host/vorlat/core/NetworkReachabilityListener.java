package vorlat.core;

import phone.Radio;

final class NetworkReachabilityListener extends Subscription<Radio.Network> {
    private final long handle;

    NetworkReachabilityListener(long handle) {
        super(Radio.NETWORK_CHANGES);
        this.handle = handle;
    }

    @Override
    public void accept(Radio.Network network) {
        signal(handle);
    }

    private native void signal(long handle);
}
