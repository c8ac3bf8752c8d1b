package vorlat.core;

import phone.Radio;

/** Answers even without a measurement: the engine would wait for ever. */
final class SignalStrengthRequest extends Query {
    private final long handle;

    SignalStrengthRequest(long handle) {
        this.handle = handle;
    }

    @Override
    void answer() {
        Integer strength = Radio.signalStrength();
        signal(handle, strength != null, strength != null ? strength : 0);
    }

    private native void signal(long handle, boolean success, int strength);
}
