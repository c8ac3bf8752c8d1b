package vorlat.vorlatorvik.statistics;

/**
 * The user's switch for the sampling of cells and access points, which starts off, and what its uploads are signed
 * with.
 */
public final class NetworkCollector {
    private NetworkCollector() {}

    public static native void enableByUser(boolean enabled);

    public static native void setAppPlatform(String platform);
    public static native void setAppVersion(String version);
    public static native void setClid(String clid);
    public static native void setManufacter(String manufacturer);
    public static native void setModel(String model);

    /** Null keeps the key, and an empty one is not sent. */
    public static native void setApiKey(String key);
}
