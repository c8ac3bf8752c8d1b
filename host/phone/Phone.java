package phone;

import android.os.Handler;
import android.os.Looper;
import java.io.IOException;
import java.nio.channels.FileChannel;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.time.Duration;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;
import java.util.function.BooleanSupplier;
import vorlat.core.CoreApplication;
import vorlat.core.HttpEngine;

/** The device that the application runs on. There is one in a process; all but {@link #post} is for the main thread. */
public final class Phone {
    /** Above 13, so the engine leaves the fatal signals to the Java VM, which uses them in normal running. */
    private static final int SYSTEM_LEVEL = 33;
    private static final long BRIEF_SLEEP_NANOS = TimeUnit.MILLISECONDS.toNanos(2);
    private static final Duration PATIENCE = Duration.ofMinutes(1);

    /** Longer than a frame, and shorter than the period of any timer that runs for good. */
    private static final long IMMINENT_NANOS = TimeUnit.MILLISECONDS.toNanos(18);

    /** One look can miss a thread that is woken while the others are looked at. */
    private static final int QUIET_ROUNDS = 4;

    /** The file in the data folder on which a running engine holds its lock. */
    private static final String LOCK_FILE = "lock";

    private static Path folder;
    private static boolean running;
    private static boolean engineStarted;

    static {
        // Before the application can make a request of its own.
        HttpEngine.prepareVm();
    }

    private Phone() {}

    /** Makes the calling thread the main thread, with a looper. All state is kept under the folder. */
    public static void prepare(String stateFolder) {
        folder = Path.of(stateFolder).toAbsolutePath();
        Looper.prepareMainLooper();
    }

    /** Everything but {@link #prepare} needs it first: the engine's main thread, its storage and its identity. */
    public static void checkPrepared() {
        if (folder == null)
            throw new IllegalStateException("the phone is not prepared: call Phone.prepare first, on the main thread");
    }

    public static Path folder() {
        checkPrepared();
        return folder;
    }

    /** Starts the engine, which is paused until it is told to resume. */
    public static void start() {
        checkPrepared();
        CoreApplication.init(SYSTEM_LEVEL, "vorlatmaps", null, null, null, null);
        running = true;
        engineStarted = true;
    }

    /**
     * Whether the engine of another process holds the state folder, so that this one's would be refused. Once this
     * process's engine runs, it is the one that holds it.
     */
    public static boolean isFolderInUse() {
        if (engineStarted)
            return false;
        try (FileChannel lock = FileChannel.open(
                     Storage.folderOf(Storage.Root.DATA).resolve(LOCK_FILE), StandardOpenOption.WRITE)) {
            return lock.tryLock() == null;
        } catch (NoSuchFileException neverStarted) {
            return false;
        } catch (IOException unknown) {
            // The engine's own start then tells.
            return false;
        }
    }

    /** Shuts the engine down, for good. Its threads would otherwise keep the Java VM from exiting. */
    public static void stop() {
        if (running)
            CoreApplication.shutdown();
        running = false;
    }

    public static void post(Runnable task) {
        new Handler(Looper.getMainLooper()).post(task);
    }

    /** Runs what is due, and what that posts, until nothing is. Time stands still meanwhile, or it might never end. */
    public static void runPending() {
        withClockStopped(Phone::drain);
    }

    /** Runs what is due; when nothing is, waits a moment for other threads. */
    public static void runBriefly() {
        Looper.getMainLooper().runRound(BRIEF_SLEEP_NANOS);
    }

    /** Runs the looper until the condition holds; fails if it does not within a minute of real time. */
    public static void await(String what, BooleanSupplier condition) {
        long deadline = System.nanoTime() + PATIENCE.toNanos();
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline)
                throw new AssertionError("waited in vain for " + what);
            runBriefly();
        }
    }

    /** Moves the clock forward, stopping at each timer of the main thread on the way to run it. */
    public static void advance(Duration duration) {
        advance(duration.toNanos());
    }

    public static void advance(long nanos) {
        advance(Duration.ofNanos(nanos), "nothing", () -> true);
    }

    /**
     * As {@link #advance(Duration)}, but at each stop the main thread's timers run only once the condition holds, so
     * that a thread that follows the clock, and whose work those timers collect, has caught up with it first.
     */
    public static void advance(Duration duration, String what, BooleanSupplier caughtUp) {
        withClockStopped(() -> {
            long end = Clock.elapsed() + duration.toNanos();
            for (drain(); Clock.elapsed() < end; drain()) {
                long next = Looper.getMainLooper().nextDue().orElse(end);
                Clock.pass(Math.max(0, Math.min(next, end) - Clock.elapsed()));
                awaitWithoutRunning(what, caughtUp);
            }
        });
    }

    private static void awaitWithoutRunning(String what, BooleanSupplier condition) {
        long deadline = System.nanoTime() + PATIENCE.toNanos();
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline)
                throw new AssertionError("waited in vain for " + what);
            LockSupport.parkNanos(BRIEF_SLEEP_NANOS);
        }
    }

    /**
     * Runs the application until it has come to rest: no thread has work, and no frame is on its way. Animations are
     * played on the phone's clock, so they take no real time. A request that a service of this process stalls counts
     * as rest. A server in another process, as a stand-in service started in one of its own, shows its work in no
     * thread of ours: an exchange with it counts as work until it has ended.
     */
    public static void settle() {
        if (!settle(PATIENCE))
            throw new AssertionError("the application does not come to rest");
    }

    /**
     * As {@link #settle()}, for at most that long of real time. Whether the application came to rest. The phone's clock
     * stands still meanwhile, but for the timers due within a frame, so a loop of short settles keeps the clock nearly
     * still: what waits on a timer waits, as progress held for its window does. {@link #await} lets the clock run.
     */
    public static boolean settle(Duration patience) {
        long deadline = System.nanoTime() + patience.toNanos();
        Looper looper = Looper.getMainLooper();
        boolean[] rested = {true};
        withClockStopped(() -> {
            for (int quietRounds = 0; quietRounds < QUIET_ROUNDS;) {
                if (System.nanoTime() > deadline) {
                    rested[0] = false;
                    return;
                }
                boolean busy = Diagnostics.isAnotherThreadBusy() || HttpEngine.isAwaitingAnotherProcess();
                if (looper.runRound(busy ? BRIEF_SLEEP_NANOS : 0) || busy || skipToImminentTimer())
                    quietRounds = 0;
                else
                    quietRounds++;
            }
        });
        return rested[0];
    }

    private static boolean skipToImminentTimer() {
        long due = Looper.getMainLooper().nextDue().orElse(Long.MAX_VALUE);
        if (due - Clock.elapsed() > IMMINENT_NANOS)
            return false;
        Clock.pass(Math.max(0, due - Clock.elapsed()));
        return true;
    }

    private static void drain() {
        while (Looper.getMainLooper().runRound(0))
            Thread.onSpinWait();
    }

    private static void withClockStopped(Runnable work) {
        boolean wasRunning = !Clock.isStopped();
        Clock.stop();
        try {
            work.run();
        } finally {
            if (wasRunning)
                Clock.run();
        }
    }
}
