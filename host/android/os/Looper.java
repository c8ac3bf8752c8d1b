package android.os;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.Deque;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import java.util.NavigableSet;
import java.util.OptionalLong;
import java.util.TreeSet;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;
import phone.Clock;

/**
 * A thread's queue of tasks, some of them due at a time of the phone's uptime ({@link Clock#elapsed}), which a setting
 * of the wall clock does not move. Any thread may post to it.
 */
public final class Looper {
    /** Nobody tells a sleeping looper that the clock was moved, so it looks this often. */
    private static final long LONGEST_SLEEP_NANOS = TimeUnit.MILLISECONDS.toNanos(20);
    private static final ThreadLocal<Looper> CURRENT = new ThreadLocal<>();
    private static volatile Looper main;

    private record Timed(long due, long order, Runnable task) {}

    private final Thread thread = Thread.currentThread();
    private final Deque<Runnable> ready = new ArrayDeque<>();
    private final NavigableSet<Timed> timed =
            new TreeSet<>(Comparator.comparingLong(Timed::due).thenComparingLong(Timed::order));
    /** The timed posts of each task, so that removing one costs the same however many others wait. */
    private final Map<Runnable, List<Timed>> timedByTask = new IdentityHashMap<>();
    private long posts;
    private volatile boolean quitting;

    private Looper() {}

    public static void prepare() {
        CURRENT.set(new Looper());
    }

    public static void prepareMainLooper() {
        prepare();
        main = myLooper();
    }

    /** Null on a thread that was not prepared. */
    public static Looper myLooper() {
        return CURRENT.get();
    }

    public static Looper getMainLooper() {
        return main;
    }

    /** Runs the calling thread's tasks until {@link #quit}. */
    public static void loop() {
        Looper looper = myLooper();
        while (!looper.quitting)
            looper.runRound(LONGEST_SLEEP_NANOS);
        looper.quitting = false;
    }

    public void quit() {
        quitting = true;
        LockSupport.unpark(thread);
    }

    /**
     * Runs the tasks that are due now, and none that they post; when there is none, sleeps until one comes, for at
     * most the given real time. Returns whether any ran.
     */
    public boolean runRound(long sleepNanos) {
        int count = collectDue();
        if (count == 0 && sleepNanos > 0) {
            long untilNext = Clock.isStopped() ? sleepNanos : nextDue().orElse(Long.MAX_VALUE) - Clock.elapsed();
            LockSupport.parkNanos(Math.min(sleepNanos, untilNext));
            count = collectDue();
        }
        for (int i = 0; i < count; ++i) {
            Runnable task = takeReady();
            if (task != null)
                task.run();
        }
        return count > 0;
    }

    /** The time of the earliest task that is waiting for one. */
    public synchronized OptionalLong nextDue() {
        return timed.isEmpty() ? OptionalLong.empty() : OptionalLong.of(timed.first().due());
    }

    synchronized void post(Runnable task) {
        ready.add(task);
        LockSupport.unpark(thread);
    }

    synchronized void postAt(Runnable task, long due) {
        Timed post = new Timed(due, posts++, task);
        timed.add(post);
        timedByTask.computeIfAbsent(task, key -> new ArrayList<>(1)).add(post);
        LockSupport.unpark(thread);
    }

    synchronized void remove(Runnable task) {
        ready.removeIf(other -> other == task);
        List<Timed> ofTask = timedByTask.remove(task);
        if (ofTask != null)
            ofTask.forEach(timed::remove);
    }

    private synchronized int collectDue() {
        long now = Clock.elapsed();
        while (!timed.isEmpty() && timed.first().due() <= now) {
            Timed post = timed.pollFirst();
            List<Timed> ofTask = timedByTask.get(post.task());
            ofTask.remove(post);
            if (ofTask.isEmpty())
                timedByTask.remove(post.task());
            ready.add(post.task());
        }
        return ready.size();
    }

    private synchronized Runnable takeReady() {
        return ready.poll();
    }
}
