package vorlat.vorlatorvik.location;

import java.nio.ByteBuffer;
import vorlat.core.CalledByEngine;
import vorlat.core.RecordReader;

/** Hears the engine's fixes between {@link #doStart} and {@link #doStop}. Needs the map. Main thread only. */
public final class LocationManager {
    /**
     * What is not known is -1; a satellite fix's speed is worked out when the receiver measured none. The precision
     * is 0 without a fix, 1 without a direction, 2 otherwise.
     */
    public record Fix(float latitude, float longitude, float speed, float course, float accuracy, float extra,
            int precision, long time) {
        static Fix read(RecordReader in) {
            return new Fix(in.readFloat(), in.readFloat(), in.readFloat(), in.readFloat(), in.readFloat(),
                    in.readFloat(), in.readInt(), in.readLong());
        }
    }

    public interface Listener {
        void onFix(Fix fix);

        default void onPrecisionChanged(int previous, int current) {}
    }

    private final Listener listener;

    public LocationManager(Listener listener) {
        this.listener = listener;
    }

    public native void doStart();
    public native void doStop();
    public static native int getPrecision();
    private static native ByteBuffer getLastLocationNative();

    public static Fix lastFix() {
        return RecordReader.readWhole(getLastLocationNative(), Fix::read);
    }

    /** The buffer is the engine's memory, and only valid during this call. */
    @CalledByEngine
    private void onLocationChanged(ByteBuffer record) {
        listener.onFix(RecordReader.readWhole(record, Fix::read));
    }

    @CalledByEngine
    private void onLocationPrecisionChanged(int previous, int current) {
        listener.onPrecisionChanged(previous, current);
    }
}
