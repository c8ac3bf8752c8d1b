package desktop;

import java.awt.Frame;

/** Hears that a frame's window has been destroyed from outside, which Java itself is not told. X only. */
final class WindowWatch {
    static {
        System.loadLibrary("hostx11");
    }

    private WindowWatch() {}

    /** Runs the farewell, on a thread of its own, once the shown frame's window is gone. */
    static void onDestroyed(Frame frame, Runnable farewell) {
        Thread watch = new Thread(() -> {
            if (awaitDestroyed(frame))
                farewell.run();
        }, "window watch");
        watch.setDaemon(true);
        watch.start();
    }

    /** False at once where the window cannot be watched. */
    private static native boolean awaitDestroyed(Frame frame);
}
