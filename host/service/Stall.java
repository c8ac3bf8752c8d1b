package service;

import java.io.IOException;
import java.io.InterruptedIOException;

/** A fault that keeps replies waiting until the test lets them go, oldest first. */
public final class Stall implements Fault {
    static final int BEFORE_HEAD = -1;

    private final int offset;
    private final Response fixed;
    private int arrived;
    private int released;

    Stall(int offset) {
        this(offset, null);
    }

    /** @param fixed the reply in place of the endpoint's, or null */
    Stall(int offset, Response fixed) {
        this.offset = offset;
        this.fixed = fixed;
    }

    @Override
    public Response apply(Request request, Endpoint endpoint) throws IOException {
        if (offset != BEFORE_HEAD)
            return (fixed != null ? fixed : endpoint.handle(request)).interruptedAt(offset, this::waitForTurn);
        waitForTurn();
        return endpoint.handle(request);
    }

    public synchronized int waiting() {
        return Math.max(0, arrived - released);
    }

    public synchronized void releaseOne() {
        if (released < Integer.MAX_VALUE)
            released++;
        notifyAll();
    }

    /** Ends the stall, also for requests that are yet to come. */
    public synchronized void release() {
        released = Integer.MAX_VALUE;
        notifyAll();
    }

    private synchronized void waitForTurn() throws InterruptedIOException {
        int turn = arrived++;
        try {
            while (turn >= released)
                wait();
        } catch (InterruptedException stopped) {
            throw new InterruptedIOException("the service is closing");
        }
    }
}
