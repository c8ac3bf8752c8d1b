package android.os;

import phone.Clock;

/** Posts tasks to a looper. Without a looper, as on the engine's own threads, it drops them. */
public final class Handler {
    private final Looper looper;

    /** For the calling thread. */
    public Handler() {
        this(Looper.myLooper());
    }

    public Handler(Looper looper) {
        this.looper = looper;
    }

    public boolean post(Runnable task) {
        if (looper != null)
            looper.post(task);
        return looper != null;
    }

    /** The time is one of {@link Clock}. */
    public boolean postAtTime(Runnable task, long time) {
        if (looper != null)
            looper.postAt(task, time);
        return looper != null;
    }

    public void removeCallbacks(Runnable task) {
        if (looper != null)
            looper.remove(task);
    }
}
