package vorlat.vorlatorvik.statistics;

/** The user's switch for the measuring of road roughness. It starts off. */
public final class BumpsCollector {
    private BumpsCollector() {}

    public static native void enableByUser(boolean enabled);
}
