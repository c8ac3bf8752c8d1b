package vorlat.core;

import android.os.Handler;
import java.io.IOException;
import java.net.SocketTimeoutException;
import java.util.Arrays;
import java.util.Map;
import java.util.concurrent.Future;
import java.util.concurrent.Semaphore;
import java.util.concurrent.TimeUnit;
import phone.Clock;

/**
 * The engine's side of one transfer. A subclass blocks on a worker thread; this class carries its reports to the
 * thread that created the connection, and owns the native record, which it releases after {@link #cancel}. Two rules,
 * on the phone's clock, make an exchange fail as one that timed out: a reply that brings too little in a window as
 * long as its request's timeout, and an exchange that is still going at its deadline. Every mebibyte moves the deadline
 * on, so that a large download at any usable speed is never cut.
 */
abstract class AbstractSyncConnection {
    private static final int COMPLETED = 0;
    private static final int FAILED = -1;
    private static final int TIMED_OUT = -2;
    private static final int NO_CONNECTIVITY = -0x40000001;

    /** So that a fast server cannot fill the memory while the engine is busy. */
    private static final int CHUNKS_IN_FLIGHT = 16;

    /**
     * Far beyond any real exchange, whose every read ends within its timeout; a server that sends a byte now and then
     * holds a request no longer than this.
     */
    private static final long DEADLINE_NANOS = TimeUnit.MINUTES.toNanos(10);

    /** What an exchange must bring for each further {@link #DEADLINE_NANOS}; a trickle never does. */
    private static final long BYTES_PER_DEADLINE = 1 << 20;

    /**
     * The least that a reply must bring in each window as long as its request's timeout. Each read of a trickle ends
     * within the timeout, so the read timeout never ends it; the slowest line that a map is used over brings this in a
     * second or two, and a trickle of a byte a second not in an hour.
     */
    private static final long LOW_SPEED_BYTES = 4 * 1024;

    private final long record;
    private final Handler owner = new Handler();
    private final Semaphore chunkSlots = new Semaphore(CHUNKS_IN_FLIGHT);
    private final Runnable deadline = this::timeOut;
    private final Runnable lowSpeedCheck = this::onLowSpeedCheck;
    /** 0 for a request without a timeout, which has no window either. */
    private final long lowSpeedWindowNanos;
    private volatile boolean cancelled;
    private boolean ended;
    private boolean finishReported;
    private long deadlineAt;
    private long bytesTowardsNextDeadline;
    private long windowEndsAt;
    private long bytesInWindow;
    private Future<?> work;
    private byte[] offered;
    private boolean bodyClosed;

    /** @param timeoutMs the request's own, which also sets the length of the window of {@link #LOW_SPEED_BYTES} */
    AbstractSyncConnection(long record, int timeoutMs) {
        this.record = record;
        lowSpeedWindowNanos = TimeUnit.MILLISECONDS.toNanos(Math.max(0, timeoutMs));
        HttpEngine.RECORDS_HELD.incrementAndGet();
    }

    /** Does the whole exchange. */
    abstract void transfer() throws IOException, InterruptedException;

    /** Makes a running {@link #transfer} fail. Called on another worker thread. */
    abstract void abort();

    @CalledByEngine
    synchronized void start() {
        deadlineAt = Clock.now() + DEADLINE_NANOS;
        owner.postAtTime(deadline, deadlineAt);
        work = HttpEngine.WORKERS.submit(() -> end(run()));
    }

    @CalledByEngine
    synchronized void cancel() {
        if (cancelled)
            return;
        cancelled = true;
        stopTimers();
        if (work != null && !ended)
            stopWork();
        owner.post(() -> {
            releaseNative(record);
            HttpEngine.RECORDS_HELD.decrementAndGet();
        });
    }

    /** Returns how many of the bytes were taken: none while the last ones are still waiting to be sent. */
    @CalledByEngine
    synchronized int writeToBody(byte[] bytes) {
        if (offered != null)
            return 0;
        offered = Arrays.copyOf(bytes, Math.min(bytes.length, HttpEngine.uploadWindow));
        notifyAll();
        return offered.length;
    }

    @CalledByEngine
    synchronized void closeWrite() {
        bodyClosed = true;
        notifyAll();
    }

    /** Waits for the next piece of a streamed body; null at its end. */
    final synchronized byte[] takeBodyPiece() throws InterruptedException {
        if (offered == null)
            report(() -> didBecomeWritable(record));
        while (offered == null && !bodyClosed)
            wait();
        byte[] piece = offered;
        offered = null;
        return piece;
    }

    final void reportResponse(int status, long contentLength, Map<String, String> headers) {
        String[] names = headers.keySet().toArray(String[] ::new);
        String[] values = headers.values().toArray(String[] ::new);
        report(() -> {
            openLowSpeedWindow();
            didReceiveResponse(record, status, contentLength, names, values);
        });
    }

    /** Takes the buffer over. */
    final void reportBodyData(byte[] buffer, int length) throws InterruptedException {
        chunkSlots.acquire();
        report(() -> {
            chunkSlots.release();
            countArrived(length);
            didReceiveBodyData(record, buffer, 0, length);
        });
    }

    /** The first end of the exchange is the one reported. Returns whether this was it. */
    private synchronized boolean end(int status) {
        if (ended)
            return false;
        ended = true;
        stopTimers();
        owner.post(() -> {
            if (!cancelled) {
                finishReported = true;
                didFinish(record, status);
            }
        });
        return true;
    }

    private void stopTimers() {
        owner.removeCallbacks(deadline);
        owner.removeCallbacks(lowSpeedCheck);
    }

    /**
     * On the owner's thread. The windows start with the reply: before it, the read timeout waits for the server, and a
     * request body may take long to send while nothing arrives.
     */
    private synchronized void openLowSpeedWindow() {
        if (ended || lowSpeedWindowNanos == 0)
            return;
        bytesInWindow = 0;
        windowEndsAt = Clock.now() + lowSpeedWindowNanos;
        owner.removeCallbacks(lowSpeedCheck);
        owner.postAtTime(lowSpeedCheck, windowEndsAt);
    }

    private synchronized void onLowSpeedCheck() {
        if (bytesInWindow < LOW_SPEED_BYTES) {
            timeOut();
        } else if (!cancelled && !ended) {
            bytesInWindow = 0;
            windowEndsAt += lowSpeedWindowNanos;
            owner.postAtTime(lowSpeedCheck, windowEndsAt);
        }
    }

    /** On the owner's thread, as both timers. */
    private synchronized void countArrived(int arrived) {
        bytesInWindow += arrived;
        bytesTowardsNextDeadline += arrived;
        if (ended || bytesTowardsNextDeadline < BYTES_PER_DEADLINE)
            return;
        deadlineAt += DEADLINE_NANOS * (bytesTowardsNextDeadline / BYTES_PER_DEADLINE);
        bytesTowardsNextDeadline %= BYTES_PER_DEADLINE;
        owner.removeCallbacks(deadline);
        owner.postAtTime(deadline, deadlineAt);
    }

    private synchronized void timeOut() {
        if (!cancelled && end(TIMED_OUT))
            stopWork();
    }

    private void stopWork() {
        work.cancel(true);
        HttpEngine.WORKERS.execute(this::abort);
    }

    private int run() {
        if (!isNetworkReachable())
            return NO_CONNECTIVITY;
        try {
            transfer();
            return COMPLETED;
        } catch (IOException | InterruptedException | RuntimeException failure) {
            if (!isNetworkReachable())
                return NO_CONNECTIVITY;
            return failure instanceof SocketTimeoutException ? TIMED_OUT : FAILED;
        }
    }

    /** Nothing is reported after the finish, which a deadline may have brought before the worker got there. */
    private void report(Runnable call) {
        owner.post(() -> {
            if (!cancelled && !finishReported)
                call.run();
        });
    }

    private static boolean isNetworkReachable() {
        return CoreApplication.getNetworkReachabilityStatus() != 0;
    }

    private native void didReceiveResponse(
            long record, int status, long contentLength, String[] headerNames, String[] headerValues);

    private native void didReceiveBodyData(long record, byte[] data, int offset, int length);

    private native void didBecomeWritable(long record);

    private native void didFinish(long record, int status);

    private native void releaseNative(long record);
}
