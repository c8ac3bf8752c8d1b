package vorlat.vorlatorvik.widgets.engine.data;

import java.nio.ByteBuffer;
import vorlat.core.RecordReader;

/** A style in the engine. That of an object without one has an empty id and no icons, and so has a closed one. */
public final class WidgetStyle implements AutoCloseable {
    private long handle;

    WidgetStyle(RecordReader in) {
        handle = in.readLong();
    }

    public String id() {
        return nativeGetStyleID(handle);
    }

    public boolean hasBalloon() {
        return nativeHasBallon(handle);
    }

    /** The caller closes it. */
    public WidgetIcon iconAt(int zoom) {
        return new WidgetIcon(nativeGetIconAtZoomLevel(handle, zoom));
    }

    public Offset balloonOffsetAt(int zoom) {
        return Offset.in(nativeGetBalloonStyleAtZoomLevel(handle, zoom));
    }

    @Override
    public void close() {
        nativeClose(handle);
        handle = 0;
    }

    @Override
    public String toString() {
        return "#" + id();
    }

    private static native String nativeGetStyleID(long handle);
    private static native boolean nativeHasBallon(long handle);
    private static native long nativeGetIconAtZoomLevel(long handle, int zoom);
    private static native ByteBuffer nativeGetBalloonStyleAtZoomLevel(long handle, int zoom);
    private static native void nativeClose(long handle);
}
