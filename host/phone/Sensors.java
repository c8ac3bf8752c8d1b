package phone;

/** The motion and proximity sensors: a script publishes their readings. Main thread only. */
public final class Sensors {
    public record Acceleration(float x, float y, float z) {}

    /** Degrees from north. */
    public static final Channel<Float> COMPASS = new Channel<>();

    /** Whether something is near. */
    public static final Channel<Boolean> PROXIMITY = new Channel<>();

    public static final Channel<Acceleration> ACCELEROMETER = new Channel<>();

    private static int accelerometerIntervalMicros;

    private Sensors() {}

    /** What the engine has asked for. */
    public static int accelerometerIntervalMicros() {
        return accelerometerIntervalMicros;
    }

    public static void setAccelerometerIntervalMicros(int interval) {
        accelerometerIntervalMicros = interval;
    }
}
