package phone;

import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;

/**
 * What the phone is connected to and what it hears. At first it is on wifi and hears nothing. Main thread only, but for
 * {@link #network}, {@link #carry} and {@link #release}.
 */
public final class Radio {
    /** In the order of the engine's reachability statuses. */
    public enum Network { NONE, WIFI, MOBILE }

    /** An exchange that the radio carries, as a socket is carried: when the radio goes off, it is cut. */
    @FunctionalInterface
    public interface Link {
        /** On the main thread, before the change of network is told to anyone. */
        void cut();
    }

    public record Cell(int id, int areaCode, String operatorId, String countryCode) {}

    public record AccessPoint(String bssid, String name, int level) {}

    public static final Channel<Network> NETWORK_CHANGES = new Channel<>();
    public static final Channel<Cell> CELL_CHANGES = new Channel<>();
    public static final Channel<Integer> SIGNAL_CHANGES = new Channel<>();

    /** Scans listen here until they are answered or cancelled. */
    public static final Channel<List<AccessPoint>> SCAN_RESULTS = new Channel<>();

    private static volatile Network network = Network.WIFI;
    /** Guarded by itself, which also orders a change of network against the links that are taken up. */
    private static final Set<Link> LINKS = new LinkedHashSet<>();
    private static Cell cell;
    private static Integer signalStrength;
    private static List<AccessPoint> accessPoints = List.of();
    private static boolean scansStalled;

    private Radio() {}

    /** Any thread may ask. */
    public static Network network() {
        return network;
    }

    /**
     * Without a network, as in flight mode, every exchange in flight fails at once, and none can start, whoever makes
     * it; only then are the listeners told.
     */
    public static void connect(Network reachable) {
        List<Link> cut;
        synchronized (LINKS) {
            network = reachable;
            cut = reachable == Network.NONE ? List.copyOf(LINKS) : List.of();
            if (reachable == Network.NONE)
                LINKS.clear();
        }
        cut.forEach(Link::cut);
        NETWORK_CHANGES.publish(reachable);
    }

    /** Whether the link could be taken up: not without a network. Any thread. */
    public static boolean carry(Link link) {
        synchronized (LINKS) {
            if (network == Network.NONE)
                return false;
            LINKS.add(link);
            return true;
        }
    }

    /** The exchange has ended. Any thread. */
    public static void release(Link link) {
        synchronized (LINKS) {
            LINKS.remove(link);
        }
    }

    /** Null without a serving cell. */
    public static Cell cell() {
        return cell;
    }

    public static void setCell(Cell serving) {
        cell = serving;
        CELL_CHANGES.publish(serving);
    }

    /** Null while it has not been measured. */
    public static Integer signalStrength() {
        return signalStrength;
    }

    public static void setSignalStrength(int strength) {
        signalStrength = strength;
        SIGNAL_CHANGES.publish(strength);
    }

    public static void setAccessPoints(AccessPoint... heard) {
        accessPoints = List.of(heard);
    }

    /** While scans are stalled, none is answered. */
    public static void stallScans(boolean stalled) {
        scansStalled = stalled;
    }

    /** Answers all waiting scans, later. */
    public static void scan() {
        Phone.post(() -> {
            if (!scansStalled)
                SCAN_RESULTS.publish(accessPoints);
        });
    }
}
