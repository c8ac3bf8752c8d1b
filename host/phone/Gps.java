package phone;

import vorlat.core.Events;

/**
 * The satellite receiver. It reports what it is told to, even while it is off, as a late fix would. Main thread only.
 */
public final class Gps {
    /** For a speed or course that was not measured. */
    public static final double ABSENT = -1;

    private static final int FINE_PRECISION = 2;
    private static final int UNAVAILABLE = 1;
    private static final int AVAILABLE = 2;

    private static boolean on;

    private Gps() {}

    /** Whether the engine wants fixes. */
    public static boolean isOn() {
        return on;
    }

    public static void setOn(boolean wanted) {
        on = wanted;
    }

    /** Degrees, metres a second, degrees from north, metres. The engine takes the fix in when the looper next runs. */
    public static void report(double latitude, double longitude, double speed, double course, double accuracy) {
        Events.post(Events.GPS_FIX, millionths(latitude), millionths(longitude), tenths(speed), tenths(course),
                tenths(accuracy), tenths(ABSENT), FINE_PRECISION);
    }

    public static void reportAvailable(boolean available) {
        Events.post(Events.GPS_STATUS, available ? AVAILABLE : UNAVAILABLE);
    }

    private static int millionths(double value) {
        return (int) Math.round(value * 1e6);
    }

    private static int tenths(double value) {
        return (int) Math.round(value * 10);
    }
}
