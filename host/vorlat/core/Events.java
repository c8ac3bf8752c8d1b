package vorlat.core;

/** The platform events that Java posts. Each goes to the calling thread, which is the main thread. */
public final class Events {
    public static final int QUIT = 43;
    public static final int PAUSE = 45;
    public static final int RESUME = 46;
    public static final int ORIENTATION = 48;
    public static final int INPUT = 56;
    public static final int INPUT_POINTER = 57;
    public static final int GESTURE = 100;
    public static final int GPS_FIX = 101;
    public static final int GPS_STATUS = 102;
    public static final int MEMORY_WARNING = 104;
    public static final int CONTEXT_LOST = 106;
    public static final int VIEW_PAUSED = 117;
    public static final int VIEW_RESUMED = 118;

    private Events() {}

    /** The type, then its values. */
    public static void post(int... event) {
        CoreApplication.postEvent(event);
    }
}
