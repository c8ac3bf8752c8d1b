package vorlat.core;

import android.os.Handler;
import android.os.Looper;
import java.io.IOException;
import java.io.OutputStream;
import java.net.SocketTimeoutException;
import java.util.Arrays;
import java.util.Map;
import java.util.concurrent.Future;
import java.util.concurrent.Semaphore;
import java.util.concurrent.TimeUnit;
import phone.Clock;
import phone.Radio;

/**
 * The engine's side of one transfer. A subclass blocks on a worker thread; this class carries its reports to the
 * thread that created the connection, and owns the native record, which it releases after {@link #cancel}. An exchange
 * fails as one that timed out when, in a window as long as its request's timeout, a step of its request (the name's
 * lookup, the connect, the TLS handshake, a write) does not go through, its reply's head does not come whole or its
 * body brings too little. Windows and the deadline are measured on {@link Clock#elapsed}, so that a step of the wall
 * clock neither cuts a healthy transfer nor spares a trickle. An exchange that keeps moving runs to its end however
 * long it takes; an upload's writes go as its server reads, since {@link SocketExchange} keeps the socket's send buffer
 * small. One without a timeout has no windows, and ends at a deadline instead. While the phone has no network none
 * starts, and when the radio goes off every one in flight fails at once, as a phone's sockets do in flight mode: its
 * end is told as no connectivity, before any more of its reply.
 */
abstract class AbstractSyncConnection {
    private static final int COMPLETED = 0;
    private static final int FAILED = -1;
    private static final int TIMED_OUT = -2;
    private static final int NO_CONNECTIVITY = -0x40000001;

    /** So that a fast server cannot fill the memory while the engine is busy. */
    private static final int CHUNKS_IN_FLIGHT = 16;

    /** For an exchange without a timeout: a server that sends a byte now and then holds it no longer than this. */
    private static final long DEADLINE_NANOS = TimeUnit.MINUTES.toNanos(10);

    /** What such an exchange must bring for each further {@link #DEADLINE_NANOS}; a trickle never does. */
    private static final long BYTES_PER_DEADLINE = 1 << 20;

    /**
     * The least that a reply's body must bring in each window as long as its request's timeout. Each read of a
     * trickle ends within the timeout, so the read timeout never ends it; the slowest line that a map is used over
     * brings this in a second or two, and a trickle of a byte a second not in an hour.
     */
    private static final long LOW_SPEED_BYTES = 4 * 1024;

    /**
     * The least piece that a request's body is written in, so that a server that takes a little now and then is told
     * from one that takes nothing: each piece must go within a window, and one of these asks as much of an upload as
     * of a download.
     */
    private static final int LEAST_WRITE_PIECE_BYTES = (int) LOW_SPEED_BYTES;

    /**
     * The most: each piece costs a system call, and the JDK's socket hands the system no more than this at a time
     * anyway. {@link UrlConnection} makes a streamed body's chunks as large.
     */
    static final int MOST_WRITE_PIECE_BYTES = 128 * 1024;

    /**
     * A piece that goes in less than this part of a window lets the next be twice as large, which the line may then
     * take at an eighth of the pace; a slower one brings the next back to the least.
     */
    private static final int QUICK_PIECE_PARTS_OF_A_WINDOW = 16;

    private static final long NO_STEP = Long.MIN_VALUE;

    private final long record;
    private final Handler owner = new Handler();
    private final Semaphore chunkSlots = new Semaphore(CHUNKS_IN_FLIGHT);
    private final Runnable deadline = this::timeOut;
    private final Runnable lowSpeedCheck = this::onLowSpeedCheck;
    private final Radio.Link link = this::cutOff;
    /** 0 for a request without a timeout, which has no window either. */
    private final long lowSpeedWindowNanos;
    private volatile boolean cancelled;
    private boolean ended;
    private boolean finishReported;
    private long deadlineAt;
    private long bytesTowardsNextDeadline;
    /** On {@link Clock#elapsed}. */
    private long windowOpenedAt;
    private long bytesInWindow;
    private boolean headArrived;
    /**
     * Until the request has gone, the windows judge its steps: the name's lookup, the connect, the handshake and each
     * write. The socket's own timeouts cover none of them whole: a handshake that trickles never lets a read time out.
     */
    private boolean sending = true;
    /** On {@link Clock#elapsed}: when the step under way began; {@link #NO_STEP} between steps. */
    private long stepSince = NO_STEP;
    /** The worker's: what the next piece of a request's body may hold. */
    private int writePieceBytes = LEAST_WRITE_PIECE_BYTES;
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

    /**
     * Makes a running {@link #transfer} fail, a write that is stuck in the socket too. Called on another worker
     * thread.
     */
    abstract void abort();

    /** Whether the server is outside this process. Asked while the transfer runs, on another thread. */
    abstract boolean isServedByAnotherProcess();

    /** While its transfer runs and the engine still wants its reply. */
    final boolean isAwaitedFromAnotherProcess() {
        synchronized (this) {
            if (cancelled || ended)
                return false;
        }
        return isServedByAnotherProcess();
    }

    /** A step of the request: the name's lookup, the connect, the handshake, a write. */
    @FunctionalInterface
    interface Step {
        void run() throws IOException;
    }

    @CalledByEngine
    synchronized void start() {
        if (lowSpeedWindowNanos == 0) {
            deadlineAt = Clock.elapsed() + DEADLINE_NANOS;
            owner.postAtTime(deadline, deadlineAt);
        } else {
            checkLowSpeedIn(lowSpeedWindowNanos);
        }
        work = HttpEngine.WORKERS.submit(() -> {
            HttpEngine.TRANSFERS_RUNNING.incrementAndGet();
            HttpEngine.IN_FLIGHT.add(this);
            try {
                end(run());
            } finally {
                HttpEngine.IN_FLIGHT.remove(this);
                HttpEngine.TRANSFERS_RUNNING.decrementAndGet();
            }
        });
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

    /** A request is about to go out, a redirected one too: from here on the windows judge its steps. */
    final synchronized void reportSending() {
        sending = true;
    }

    /**
     * Writes the bytes a piece at a time, each flushed, so that it is the piece that goes to the socket which must go
     * within a window. The pieces grow while they go quickly, and are small again after one that did not.
     */
    final void send(OutputStream out, byte[] bytes) throws IOException {
        for (int offset = 0; offset < bytes.length;) {
            int from = offset;
            int length = Math.min(writePieceBytes, bytes.length - offset);
            long began = Clock.elapsed();
            withinWindow(() -> {
                out.write(bytes, from, length);
                out.flush();
            });
            writePieceBytes = nextWritePieceBytes(Clock.elapsed() - began);
            offset += length;
        }
    }

    /** A step that ends the exchange when it has not gone through in a window. */
    final void withinWindow(Step step) throws IOException {
        markStep(Clock.elapsed());
        try {
            step.run();
        } finally {
            markStep(NO_STEP);
        }
    }

    /**
     * The request has gone, its body too, and the reply's head is awaited: it must come whole within a window. A body
     * may take long to send while nothing arrives, so this window opens only now.
     */
    final synchronized void reportRequestSent() {
        sending = false;
        openLowSpeedWindow();
    }

    final void reportResponse(int status, long contentLength, Map<String, String> headers) {
        String[] names = headers.keySet().toArray(String[] ::new);
        String[] values = headers.values().toArray(String[] ::new);
        report(() -> {
            onHeadArrived();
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
        if (!markEnded())
            return false;
        owner.post(() -> reportFinish(status));
        return true;
    }

    private synchronized boolean markEnded() {
        if (ended)
            return false;
        ended = true;
        stopTimers();
        return true;
    }

    /** On the owner's thread. */
    private void reportFinish(int status) {
        if (!cancelled && !finishReported) {
            finishReported = true;
            didFinish(record, status);
        }
    }

    /**
     * The radio went off, on the main thread. The owner hears of it at once when that is its thread, so that nothing
     * more of the reply reaches it; another thread hears of it after the pieces that were already on their way.
     */
    private void cutOff() {
        synchronized (this) {
            if (cancelled || !markEnded())
                return;
            stopWork();
        }
        if (owner.getLooper() == Looper.myLooper())
            reportFinish(NO_CONNECTIVITY);
        else
            owner.post(() -> reportFinish(NO_CONNECTIVITY));
    }

    private void stopTimers() {
        owner.removeCallbacks(deadline);
        owner.removeCallbacks(lowSpeedCheck);
    }

    /** On the owner's thread. The body's first window starts with its head. */
    private synchronized void onHeadArrived() {
        headArrived = true;
        openLowSpeedWindow();
    }

    private synchronized void markStep(long since) {
        stepSince = since;
    }

    private synchronized void openLowSpeedWindow() {
        if (cancelled || ended || lowSpeedWindowNanos == 0)
            return;
        bytesInWindow = 0;
        windowOpenedAt = Clock.elapsed();
        checkLowSpeedIn(lowSpeedWindowNanos);
    }

    /** The check is a timer of the owner's thread, on its uptime. */
    private void checkLowSpeedIn(long nanos) {
        owner.removeCallbacks(lowSpeedCheck);
        owner.postAtTime(lowSpeedCheck, Clock.elapsed() + nanos);
    }

    /**
     * A check that comes before the window is over waits for its end. When the check comes late, what arrived in the
     * longer window counts, and the next starts now, so that it is never over before it has begun.
     */
    private synchronized void onLowSpeedCheck() {
        if (cancelled || ended)
            return;
        if (sending) {
            checkStep();
            return;
        }
        long open = Clock.elapsed() - windowOpenedAt;
        if (open < lowSpeedWindowNanos)
            checkLowSpeedIn(lowSpeedWindowNanos - open);
        else if (!headArrived || bytesInWindow < LOW_SPEED_BYTES)
            timeOut();
        else
            openLowSpeedWindow();
    }

    /**
     * A wait for the engine's next piece of a streamed body is no fault of the server's; a step that does not go is.
     */
    private void checkStep() {
        long stuck = stepSince == NO_STEP ? 0 : Clock.elapsed() - stepSince;
        if (stuck < lowSpeedWindowNanos)
            checkLowSpeedIn(lowSpeedWindowNanos - stuck);
        else
            timeOut();
    }

    private int nextWritePieceBytes(long tookNanos) {
        if (tookNanos * QUICK_PIECE_PARTS_OF_A_WINDOW >= lowSpeedWindowNanos && lowSpeedWindowNanos != 0)
            return LEAST_WRITE_PIECE_BYTES;
        return Math.min(2 * writePieceBytes, MOST_WRITE_PIECE_BYTES);
    }

    /** On the owner's thread, as both timers. */
    private synchronized void countArrived(int arrived) {
        bytesInWindow += arrived;
        bytesTowardsNextDeadline += arrived;
        if (ended || lowSpeedWindowNanos != 0 || bytesTowardsNextDeadline < BYTES_PER_DEADLINE)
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
        if (!Radio.carry(link))
            return NO_CONNECTIVITY;
        try {
            transfer();
            return COMPLETED;
        } catch (IOException | InterruptedException | RuntimeException failure) {
            if (!isNetworkReachable())
                return NO_CONNECTIVITY;
            return failure instanceof SocketTimeoutException ? TIMED_OUT : FAILED;
        } finally {
            Radio.release(link);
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
