package vorlat.vorlatorvik.statistics;

/** The user's switch for the sending of their own speed to the traffic service. It starts off. */
public final class TrafficCollector {
    private TrafficCollector() {}

    public static native void enableByUser(boolean enabled);
}
