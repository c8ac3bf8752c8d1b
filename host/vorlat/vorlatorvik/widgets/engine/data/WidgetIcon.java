package vorlat.vorlatorvik.widgets.engine.data;

import java.nio.ByteBuffer;

/** The picture of a style at one zoom level. Where there is none the icon is broken, and its values are empty. */
public final class WidgetIcon implements AutoCloseable {
    private long handle;

    WidgetIcon(long handle) {
        this.handle = handle;
    }

    public boolean isBroken() {
        return nativeIsBroken(handle);
    }

    public String mediaType() {
        return nativeGetMediaType(handle);
    }

    public byte[] data() {
        return nativeGetData(handle);
    }

    /** Of the picture's top left corner. */
    public Offset offset() {
        return Offset.in(nativeGetOffset(handle));
    }

    @Override
    public void close() {
        nativeClose(handle);
        handle = 0;
    }

    private static native boolean nativeIsBroken(long handle);
    private static native String nativeGetMediaType(long handle);
    private static native byte[] nativeGetData(long handle);
    private static native ByteBuffer nativeGetOffset(long handle);
    private static native void nativeClose(long handle);
}
