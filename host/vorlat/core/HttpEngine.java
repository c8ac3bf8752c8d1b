package vorlat.core;

import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicInteger;

/** What all connections share. */
public final class HttpEngine {
    private static final int DEFAULT_UPLOAD_WINDOW = 64 * 1024;

    static final ExecutorService WORKERS = Executors.newCachedThreadPool(body -> {
        Thread thread = new Thread(body, "http");
        thread.setDaemon(true);
        return thread;
    });
    static final AtomicInteger RECORDS_HELD = new AtomicInteger();
    static final AtomicInteger TRANSFERS_RUNNING = new AtomicInteger();
    static final Set<AbstractSyncConnection> IN_FLIGHT = ConcurrentHashMap.newKeySet();
    static volatile int uploadWindow = DEFAULT_UPLOAD_WINDOW;

    static {
        prepareVm();
    }

    private HttpEngine() {}

    /**
     * Sets what HTTP on the JDK's client needs of the whole Java VM; the engine's own connections do not go through it,
     * an application's may. After disconnect() the JDK reads what is left of a reply, when that is little, so that the
     * connection may serve another request; a reply that trickles would go on being read long after it was given up.
     * So it drops the connection unless the rest has arrived already. The JDK reads this once, at the first reply that
     * anyone in the process reads, so the classes that an application touches first call this, and an application
     * whose own HTTP may come before them passes it on the command line.
     */
    public static void prepareVm() {
        System.setProperty("http.KeepAlive.remainingData", "0");
    }

    /** Called by the engine before its first connection. */
    @CalledByEngine
    static void init() {
        uploadWindow = DEFAULT_UPLOAD_WINDOW;
    }

    /** How many bytes of a streamed body a connection takes before it makes the engine wait. */
    public static void setUploadWindow(int bytes) {
        uploadWindow = bytes;
    }

    /** The workers that are still in a transfer, one that was given up among them. */
    public static int transfersRunning() {
        return TRANSFERS_RUNNING.get();
    }

    /**
     * Whether an exchange that the engine still waits for goes to a server outside this process, such as a stand-in
     * service started as a process of its own. That server's work shows in no thread of this process, whose worker
     * only waits for the reply.
     */
    public static boolean isAwaitingAnotherProcess() {
        return IN_FLIGHT.stream().anyMatch(AbstractSyncConnection::isAwaitedFromAnotherProcess);
    }

    /** The native connection records that have not been released yet. */
    public static int recordsHeld() {
        return RECORDS_HELD.get();
    }
}
