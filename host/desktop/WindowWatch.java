package desktop;

import java.awt.Frame;

/** Hears that a frame's window has been destroyed from outside, which Java itself is not told. X only. */
final class WindowWatch {
    static {
        System.loadLibrary("hostx11");
    }

    private WindowWatch() {}

    /**
     * Runs the farewell, on a thread of its own, once the frame's window is gone. Called before the frame is shown,
     * once it is displayable, so that no one can destroy the window before the watch begins.
     */
    static void onDestroyed(Frame frame, Runnable farewell) {
        long watch = watch(frame);
        if (watch == 0)
            return;
        Thread waiter = new Thread(() -> {
            awaitDestroyed(watch);
            farewell.run();
        }, "window watch");
        waiter.setDaemon(true);
        waiter.start();
    }

    /** 0 where the window cannot be watched. */
    private static native long watch(Frame frame);

    private static native void awaitDestroyed(long watch);
}
