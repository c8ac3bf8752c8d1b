package vorlat.core;

import android.content.Context;
import android.os.Handler;
import android.os.Looper;
import java.nio.ByteBuffer;
import java.util.concurrent.atomic.AtomicInteger;
import phone.Clock;
import phone.Display;
import phone.Gps;
import phone.Phone;
import phone.Profile;
import phone.Radio;
import phone.Storage;
import phone.SystemLog;

/** The engine's door to the system: its natives start and drive the engine, and the engine calls the rest by name. */
public final class CoreApplication {
    public static final int PANORAMA_JOB = 0;
    public static final int MAP_JOB = 1;

    /** By slot: platform, model, manufacturer, system version. */
    private static final String[] PLATFORM_STRINGS = {"android", "Desk One", "Vorlat", "13"};
    private static final int CONTEXT_WIDTH = 1;
    private static final int CONTEXT_HEIGHT = 2;

    private static final AtomicInteger WAKE_UPS = new AtomicInteger();
    private static Runnable stopJobListener = () -> {};

    static {
        HttpEngine.prepareVm();
        System.loadLibrary("vorlatmaps_340");
    }

    private CoreApplication() {}

    /** A null text keeps the one that was built into the library. */
    public static native int init(
            int systemLevel, String appId, String version, String build, String commit, String date);
    public static native int shutdown();
    public static native String getAppNameFromNative();
    public static native String getAppBuildIdFromNative();

    public static native int registerCurrentThread();
    public static native int unregisterCurrentThread();
    public static native int registerCurrentThreadAsMain();
    public static native int unregisterCurrentThreadAsMain();

    public static native void postEvent(int[] values);
    private static native void deliverEvents();
    private static native void signalTimerFired(long userptr);
    public static native long kdGetTimeUST();

    public static native int doStartJob(int id);
    public static native int doStopJob(int id);
    public static native void doRedraw();

    public static native void mountSharedFileSystem();
    public static native void unmountSharedFileSystem();
    public static native void remountSharedFileSystem();

    /** Hears that the shown view wants to be closed. */
    public static void setStopJobListener(Runnable listener) {
        stopJobListener = listener;
    }

    /** How often the engine has asked for a thread's events to be delivered. */
    public static int wakeUpCount() {
        return WAKE_UPS.get();
    }

    @CalledByEngine
    static String getString(int slot) {
        return slot < PLATFORM_STRINGS.length ? PLATFORM_STRINGS[slot] : null;
    }

    @CalledByEngine
    static String getRootForFileSystem(int mountPoint) {
        return Storage.pathOfMountPoint(mountPoint);
    }

    /** The file where the engine writes its log lines, as a phone's system log; null for none. */
    @CalledByEngine
    static String getSystemLog() {
        return SystemLog.file().toString();
    }

    @CalledByEngine
    static int[] getAssetOffsetAndLength(String name) {
        return Storage.extentOfAsset(name);
    }

    @CalledByEngine
    static Context getApplicationContext() {
        return new Context();
    }

    @CalledByEngine
    static ByteBuffer getClockControl() {
        return Clock.control();
    }

    @CalledByEngine
    static void onNativeCrashed() {
        System.err.println("The engine has crashed.");
    }

    @CalledByEngine
    static void onNativeAssertionFailed(String expression, String file, int line) {
        System.err.println(file + ":" + line + ": assertion failed: " + expression);
    }

    @CalledByEngine
    static void onStopJobRequired() {
        new Handler().post(stopJobListener);
    }

    /**
     * Any thread but the engine's own needs a looper, on which its events are delivered: the main thread, which calls
     * {@link #init}, and every thread that registers. The engine's own threads wait for their events and get none.
     */
    @CalledByEngine
    static Handler createHandlerForCurrentThread() {
        Phone.checkPrepared();
        return isTheEnginesOwnThread() ? null : new Handler();
    }

    /** A thread that the engine made runs no Java code of its own, so nothing lies below this call. */
    private static boolean isTheEnginesOwnThread() {
        return StackWalker.getInstance().walk(frames -> frames.skip(2).findAny().isEmpty());
    }

    @CalledByEngine
    static void signalThreadWithNativeEventLoop(Handler handler) {
        WAKE_UPS.incrementAndGet();
        handler.post(CoreApplication::deliverEvents);
    }

    @CalledByEngine
    static void runEventLoop() {
        Looper.loop();
    }

    @CalledByEngine
    static void quitEventLoop() {
        Looper.myLooper().quit();
    }

    @CalledByEngine
    static KDTimer kdSetTimer(long intervalNanos, int mode, long userptr, long thread) {
        return new KDTimer(
                intervalNanos, mode == KDTimer.PERIODIC_AVERAGE || mode == KDTimer.PERIODIC_MINIMUM, userptr);
    }

    @CalledByEngine
    static int kdCancelTimer(KDTimer timer) {
        return timer != null && timer.cancel() ? 0 : -1;
    }

    @CalledByEngine
    static Object createCompass(long handle) {
        return new Compass(handle);
    }

    @CalledByEngine
    static Object createNetworkReachabilityListener(long handle) {
        return new NetworkReachabilityListener(handle);
    }

    @CalledByEngine
    static Object createTelephonyNetworkInfoRequest(long handle) {
        return new TelephonyNetworkInfoRequest(handle);
    }

    @CalledByEngine
    static Object createSignalStrengthRequest(long handle) {
        return new SignalStrengthRequest(handle);
    }

    @CalledByEngine
    static Object createWifiScanRequest(long handle) {
        return new WifiScanRequest(handle);
    }

    @CalledByEngine
    static Object createProximityListener(long handle) {
        return new ProximityListener(handle);
    }

    @CalledByEngine
    static Object createAccelerometer(long owner) {
        return new Accelerometer(owner);
    }

    @CalledByEngine
    static void startListeningCurrentTelephonyNetwork() {
        TelephonyListener.INSTANCE.start();
    }

    @CalledByEngine
    static void stopListeningCurrentTelephonyNetwork() {
        TelephonyListener.INSTANCE.cancel();
    }

    @CalledByEngine
    static void startListeningTelephonySignalStrength() {
        SignalStrengthListener.INSTANCE.start();
    }

    @CalledByEngine
    static void stopListeningTelephonySignalStrength() {
        SignalStrengthListener.INSTANCE.cancel();
    }

    @CalledByEngine
    static int getNetworkReachabilityStatus() {
        return Radio.network().ordinal();
    }

    @CalledByEngine
    static void startGPS() {
        Gps.setOn(true);
    }

    @CalledByEngine
    static void stopGPS() {
        Gps.setOn(false);
    }

    @CalledByEngine
    static int getDPI() {
        return Display.dpi();
    }

    @CalledByEngine
    static boolean getIsDeviceIdSupported() {
        return true;
    }

    @CalledByEngine
    static String getDeviceId() {
        return Profile.deviceId();
    }

    @CalledByEngine
    static void setDeviceId(String id) {
        Profile.setDeviceId(id);
    }

    @CalledByEngine
    static String[] getAuthPair() {
        return Profile.authPair();
    }

    @CalledByEngine
    static String getLanguage() {
        return Profile.language();
    }

    @CalledByEngine
    static String getRegion() {
        return Profile.region();
    }

    @CalledByEngine
    static void kdGFXRequestRedraw() {
        Display.requestRedraw();
    }

    @CalledByEngine
    static int kdGFXQueryMainContextVRL(int value) {
        return value == CONTEXT_WIDTH ? Display.width() : value == CONTEXT_HEIGHT ? Display.height() : -1;
    }

    // Textures are uploaded on the main thread, so there is no loader context to manage.
    @CalledByEngine
    static void kdGFXInitLoaderVRL() {}
    @CalledByEngine
    static void kdGFXShutdownLoaderVRL() {}
    @CalledByEngine
    static void kdGFXEnterLoaderVRL() {}
    @CalledByEngine
    static void kdGFXLeaveLoaderVRL() {}
    @CalledByEngine
    static void kdGFXChangeLoaderVRL(boolean flag) {}

    /** Fires on the thread that set it; any thread may cancel it. */
    static final class KDTimer implements Runnable {
        static final int PERIODIC_AVERAGE = 62;
        /** Served as the average mode is. */
        static final int PERIODIC_MINIMUM = 63;
        private static final long SHORTEST_PERIOD_NANOS = 1_000_000;

        private enum State { RUNNING, EXPIRED, CANCELLED }

        private final Handler handler = new Handler();
        private final long period;
        private final long userptr;
        private long due;
        private State state = State.RUNNING;

        KDTimer(long interval, boolean periodic, long userptr) {
            this.period = periodic ? Math.max(interval, SHORTEST_PERIOD_NANOS) : 0;
            this.userptr = userptr;
            long now = Clock.elapsed();
            schedule(now + Math.min(interval, Long.MAX_VALUE - now));
        }

        @Override
        public void run() {
            if (expire())
                signalTimerFired(userptr);
        }

        synchronized boolean cancel() {
            if (state == State.CANCELLED)
                return false;
            state = State.CANCELLED;
            handler.removeCallbacks(this);
            return true;
        }

        private synchronized boolean expire() {
            if (state != State.RUNNING)
                return false;
            if (period == 0) {
                state = State.EXPIRED;
            } else {
                // Ticks that were missed are not made up for.
                long late = Math.max(0, Clock.elapsed() - due);
                schedule(due + (late / period + 1) * period);
            }
            return true;
        }

        private void schedule(long time) {
            due = time;
            handler.postAtTime(this, due);
        }
    }
}
