package vorlat.vorlatmaps.debug;

import java.nio.ByteBuffer;

/** The debug menu of the location simulator. The engine keeps that dormant, so no command has an effect. */
public final class SimulatorWrapper {
    private SimulatorWrapper() {}

    /** A record of one flag, which is false. */
    public static native ByteBuffer doGetConfig();

    public static native boolean doIsPlayingRoute();
    public static native boolean doIsPlayingTrack();
    public static native boolean doIsRecordingTrack();

    public static native void doStartPlayingRoute();
    public static native void doStopPlayingRoute();
    public static native void doStartPlayingTrack();
    public static native void doStopPlayingTrack();
    public static native void doStartRecordingTrack();
    public static native void doStopRecordingTrack();
    public static native void doIncreaseSpeed();
    public static native void doDecreaseSpeed();
    public static native void doIncreasePositionError();
    public static native void doDecreasePositionError();
    public static native void doIncreaseCourseError();
    public static native void doDecreaseCourseError();
    public static native void doSetNextAccuracy();
}
