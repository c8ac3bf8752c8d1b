package phone;

import java.time.Duration;
import java.util.function.Consumer;
import java.util.function.DoubleFunction;
import vorlat.core.KDSurfaceView;

/**
 * Plays gestures on a view, letting time pass between the touches. Places are in pixels. Main thread only.
 *
 * <p>The engine smooths touches, so each gesture but the fling rests at its end: it then moves the map by exactly the
 * amount asked for, once that is past the gesture's threshold.
 */
public final class Fingers {
    private static final Duration STEP = Duration.ofMillis(16);
    private static final int STEPS = 12;
    private static final Duration TAP = Duration.ofMillis(50);
    private static final Duration HOLD = Duration.ofMillis(900);

    /** Too long for a fling to follow a move, or for two taps to make a double tap. */
    private static final Duration PAUSE = Duration.ofMillis(350);

    /** Half the distance between two fingers. */
    private static final float REACH = 60;

    private final KDSurfaceView view;
    private final Consumer<Duration> wait;

    /** On the phone's clock, which takes no real time. */
    public Fingers(KDSurfaceView view) {
        this(view, Phone::advance);
    }

    public Fingers(KDSurfaceView view, Consumer<Duration> wait) {
        this.view = view;
        this.wait = wait;
    }

    public void tap(float x, float y) {
        press(TAP, x, y);
        wait.accept(PAUSE);
    }

    public void doubleTap(float x, float y) {
        press(TAP, x, y);
        tap(x, y);
    }

    public void longTap(float x, float y) {
        press(HOLD, x, y);
    }

    public void twoFingerTap(float x, float y) {
        press(TAP, x - REACH, y, x + REACH, y);
        wait.accept(PAUSE);
    }

    public void drag(float fromX, float fromY, float toX, float toY) {
        restAndLift(trace(line(fromX, fromY, toX, toY)));
    }

    /** Lifts the finger while it is still moving. */
    public void fling(float fromX, float fromY, float toX, float toY) {
        lift(trace(line(fromX, fromY, toX, toY)));
    }

    /** The fingers are one above the other, because side by side they would begin an incline. */
    public void pinch(float x, float y, double scale) {
        restAndLift(trace(done -> pair(x, y, REACH * (1 + (scale - 1) * done), 90)));
    }

    /** Clockwise. */
    public void rotate(float x, float y, double degrees) {
        restAndLift(trace(done -> pair(x, y, REACH, 90 + degrees * done)));
    }

    /** Two fingers side by side move down by {@code dy}. At the lift the engine repeats the last step, which is 0. */
    public void incline(float x, float y, float dy) {
        float[] end = trace(done -> pair(x, y + (float) (dy * done), REACH, 0));
        move(end);
        restAndLift(end);
    }

    private void press(Duration duration, float... places) {
        view.fingersDown(places);
        wait.accept(duration);
        lift(places);
    }

    /** Follows a path from 0 to 1 and returns its end. Two-finger gestures count from the first move. */
    private float[] trace(DoubleFunction<float[]> path) {
        view.fingersDown(path.apply(0));
        for (int step = 0; step <= STEPS; step++)
            move(path.apply((double) step / STEPS));
        return path.apply(1);
    }

    private void move(float[] places) {
        wait.accept(STEP);
        view.fingersMoved(places);
    }

    private void restAndLift(float[] places) {
        move(places);
        wait.accept(PAUSE);
        lift(places);
    }

    private void lift(float[] places) {
        view.fingersLifted(places);
        wait.accept(STEP);
    }

    private static DoubleFunction<float[]> line(float fromX, float fromY, float toX, float toY) {
        return done -> new float[] {(float) (fromX + (toX - fromX) * done), (float) (fromY + (toY - fromY) * done)};
    }

    private static float[] pair(float x, float y, double reach, double degrees) {
        float dx = (float) (reach * Math.cos(Math.toRadians(degrees)));
        float dy = (float) (reach * Math.sin(Math.toRadians(degrees)));
        return new float[] {x - dx, y - dy, x + dx, y + dy};
    }
}
