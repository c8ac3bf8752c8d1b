package phone;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.Consumer;

/** One kind of news from the device. Listeners hear it inside {@link #publish}, on the main thread. */
public final class Channel<T> {
    private final List<Consumer<T>> listeners = new CopyOnWriteArrayList<>();

    /** Adding a listener twice has no further effect. */
    public void add(Consumer<T> listener) {
        if (!listeners.contains(listener))
            listeners.add(listener);
    }

    public void remove(Consumer<T> listener) {
        listeners.remove(listener);
    }

    public int listenerCount() {
        return listeners.size();
    }

    /** A listener that an earlier one removes does not hear it. */
    public void publish(T news) {
        for (Consumer<T> listener : listeners) {
            if (listeners.contains(listener))
                listener.accept(news);
        }
    }
}
