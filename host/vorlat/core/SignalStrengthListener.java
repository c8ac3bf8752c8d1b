package vorlat.core;

import phone.Radio;

final class SignalStrengthListener extends Subscription<Integer> {
    static final SignalStrengthListener INSTANCE = new SignalStrengthListener();

    private SignalStrengthListener() {
        super(Radio.SIGNAL_CHANGES);
    }

    @Override
    public void accept(Integer strength) {
        signal(strength);
    }

    private native void signal(int strength);
}
