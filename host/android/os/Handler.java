package android.os;

import phone.Clock;

/** Posts tasks to a looper. */
public final class Handler {
    private final Looper looper;

    /** For the calling thread, which must have a looper: what is posted would otherwise never run. */
    public Handler() {
        this(Looper.myLooper(), "Can't create handler inside thread that has not called Looper.prepare()");
    }

    public Handler(Looper looper) {
        this(looper, "Can't create handler without a looper");
    }

    private Handler(Looper looper, String refusal) {
        if (looper == null)
            throw new RuntimeException(refusal);
        this.looper = looper;
    }

    public Looper getLooper() {
        return looper;
    }

    public boolean post(Runnable task) {
        looper.post(task);
        return true;
    }

    /** The time is one of {@link Clock#elapsed}, the phone's uptime. */
    public boolean postAtTime(Runnable task, long time) {
        looper.postAt(task, time);
        return true;
    }

    public void removeCallbacks(Runnable task) {
        looper.remove(task);
    }
}
