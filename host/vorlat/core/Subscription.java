package vorlat.core;

import java.util.function.Consumer;
import phone.Channel;

/** Passes a channel's news to the engine between {@link #start} and {@link #cancel}. */
abstract class Subscription<T> implements Consumer<T> {
    private final Channel<T> channel;

    Subscription(Channel<T> channel) {
        this.channel = channel;
    }

    @CalledByEngine
    void start() {
        channel.add(this);
    }

    @CalledByEngine
    void cancel() {
        channel.remove(this);
    }
}
