package phone;

import java.lang.invoke.MethodHandles;
import java.lang.invoke.VarHandle;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.time.Instant;
import java.util.concurrent.TimeUnit;

/**
 * The phone's wall clock, in nanoseconds since the epoch. It runs with the system's until it is set or stopped.
 * Its state lies in a buffer that the engine reads too, so the engine and the host's timers always agree.
 * Beside it runs {@link #elapsed}, which only ever moves on with time: setting the wall clock, as a time correction
 * does, leaves it alone, and {@link #pass} moves both.
 */
public final class Clock {
    private static final int SHIFT = 0;
    private static final int STOPPED_AT = Long.BYTES;
    private static final int ELAPSED_SHIFT = 2 * Long.BYTES;
    private static final int ELAPSED_STOPPED_AT = 3 * Long.BYTES;
    private static final VarHandle FIELD = MethodHandles.byteBufferViewVarHandle(long[].class, ByteOrder.nativeOrder());
    private static final ByteBuffer CONTROL = ByteBuffer.allocateDirect(5 * Long.BYTES).alignedSlice(Long.BYTES);

    /** Of the elapsed time, which may stand at 0. */
    private static final long RUNNING = Long.MIN_VALUE;

    static {
        write(ELAPSED_STOPPED_AT, RUNNING);
    }

    private Clock() {}

    public static long now() {
        long stoppedAt = read(STOPPED_AT);
        return stoppedAt != 0 ? stoppedAt : systemTime() + read(SHIFT);
    }

    /** Nanoseconds from an arbitrary start, for measuring durations. */
    public static long elapsed() {
        long stoppedAt = read(ELAPSED_STOPPED_AT);
        return stoppedAt != RUNNING ? stoppedAt : System.nanoTime() + read(ELAPSED_SHIFT);
    }

    /** Waits until {@link #elapsed} has reached the time: on a stopped clock, until the clock is moved that far. */
    public static synchronized void awaitElapsed(long time) throws InterruptedException {
        for (long left = time - elapsed(); left > 0; left = time - elapsed()) {
            if (read(ELAPSED_STOPPED_AT) != RUNNING)
                Clock.class.wait();
            else
                TimeUnit.NANOSECONDS.timedWait(Clock.class, left);
        }
    }

    /** Jumps forward or back, as a correction of the time would: {@link #elapsed} does not move. */
    public static synchronized void set(long time) {
        if (isStopped())
            write(STOPPED_AT, time);
        else
            write(SHIFT, time - systemTime());
    }

    /** Lets that much time pass at once. {@link Phone#advance} also runs the timers on the way. */
    public static synchronized void pass(long nanos) {
        set(now() + nanos);
        if (read(ELAPSED_STOPPED_AT) != RUNNING)
            write(ELAPSED_STOPPED_AT, read(ELAPSED_STOPPED_AT) + nanos);
        else
            write(ELAPSED_SHIFT, read(ELAPSED_SHIFT) + nanos);
        Clock.class.notifyAll();
    }

    public static synchronized void stop() {
        write(STOPPED_AT, now());
        write(ELAPSED_STOPPED_AT, elapsed());
    }

    /** Lets a stopped clock run on from where it stands. */
    public static synchronized void run() {
        write(SHIFT, now() - systemTime());
        write(STOPPED_AT, 0);
        write(ELAPSED_SHIFT, elapsed() - System.nanoTime());
        write(ELAPSED_STOPPED_AT, RUNNING);
        Clock.class.notifyAll();
    }

    public static boolean isStopped() {
        return read(STOPPED_AT) != 0;
    }

    public static ByteBuffer control() {
        return CONTROL;
    }

    private static long systemTime() {
        Instant now = Instant.now();
        return TimeUnit.SECONDS.toNanos(now.getEpochSecond()) + now.getNano();
    }

    private static long read(int field) {
        return (long) FIELD.getVolatile(CONTROL, field);
    }

    private static void write(int field, long value) {
        FIELD.setVolatile(CONTROL, field, value);
    }
}
