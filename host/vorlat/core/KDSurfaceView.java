package vorlat.core;

import java.util.concurrent.TimeUnit;
import phone.Clock;

/**
 * The surface that the user touches. Places are pixels, as x and y for each finger in turn. Main thread only.
 *
 * <p>The engine's views drop gestures unless the pointer is pressed, so a press goes before the first finger's touch
 * and a release after the last one's.
 */
public class KDSurfaceView implements AutoCloseable {
    public static final int NO_INCLINE = 1;
    public static final int NO_ROTATION = 2;
    public static final int ONE_FINGER_PAN = 4;

    private static final int POINTER_SELECT = 0x4003;

    private interface Touch {
        void send(long recognizers, float[] xs, float[] ys, long timeMillis);
    }

    private long recognizers;
    private int fingersDown;

    /** The engine must be running. */
    public KDSurfaceView(int gestureFlags) {
        recognizers = initGestureRecognizers(gestureFlags);
    }

    /** Takes all the fingers that are down now. */
    public final void fingersDown(float... places) {
        if (fingersDown == 0)
            postPointer(places, true);
        fingersDown = places.length / 2;
        send(this::touchesBegan, places);
    }

    /** Takes all the fingers that are down. */
    public final void fingersMoved(float... places) {
        send(this::touchesMoved, places);
    }

    /** Takes only the fingers that lift. */
    public final void fingersLifted(float... places) {
        send(this::touchesEnded, places);
        fingersDown = Math.max(0, fingersDown - places.length / 2);
        if (fingersDown == 0)
            postPointer(places, false);
    }

    /** The system has taken all fingers away. */
    public final void fingersCancelled(float... places) {
        send(this::touchesCancelled, places);
        fingersDown = 0;
        postPointer(places, false);
    }

    @Override
    public void close() {
        shutdownGestureRecognizers(recognizers);
        recognizers = 0;
    }

    private void send(Touch touch, float[] places) {
        float[] xs = new float[places.length / 2];
        float[] ys = new float[xs.length];
        for (int finger = 0; finger < xs.length; finger++) {
            xs[finger] = places[2 * finger];
            ys[finger] = places[2 * finger + 1];
        }
        touch.send(recognizers, xs, ys, TimeUnit.NANOSECONDS.toMillis(Clock.elapsed()));
    }

    private static void postPointer(float[] places, boolean pressed) {
        Events.post(Events.INPUT_POINTER, POINTER_SELECT, (int) places[0], (int) places[1], pressed ? 1 : 0);
    }

    private native long initGestureRecognizers(int flags);
    private native void shutdownGestureRecognizers(long recognizers);
    private native void touchesBegan(long recognizers, float[] xs, float[] ys, long timeMillis);
    private native void touchesMoved(long recognizers, float[] xs, float[] ys, long timeMillis);
    private native void touchesEnded(long recognizers, float[] xs, float[] ys, long timeMillis);
    private native void touchesCancelled(long recognizers, float[] xs, float[] ys, long timeMillis);
}
