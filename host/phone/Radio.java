package phone;

import java.util.List;

/** What the phone is connected to and what it hears. At first it is on wifi and hears nothing. Main thread only. */
public final class Radio {
    /** In the order of the engine's reachability statuses. */
    public enum Network { NONE, WIFI, MOBILE }

    public record Cell(int id, int areaCode, String operatorId, String countryCode) {}

    public record AccessPoint(String bssid, String name, int level) {}

    public static final Channel<Network> NETWORK_CHANGES = new Channel<>();
    public static final Channel<Cell> CELL_CHANGES = new Channel<>();
    public static final Channel<Integer> SIGNAL_CHANGES = new Channel<>();

    /** Scans listen here until they are answered or cancelled. */
    public static final Channel<List<AccessPoint>> SCAN_RESULTS = new Channel<>();

    private static volatile Network network = Network.WIFI;
    private static Cell cell;
    private static Integer signalStrength;
    private static List<AccessPoint> accessPoints = List.of();
    private static boolean scansStalled;

    private Radio() {}

    /** Any thread may ask. */
    public static Network network() {
        return network;
    }

    public static void connect(Network reachable) {
        network = reachable;
        NETWORK_CHANGES.publish(reachable);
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
