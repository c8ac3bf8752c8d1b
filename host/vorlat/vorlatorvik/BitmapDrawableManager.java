package vorlat.vorlatorvik;

import java.io.InputStream;
import java.nio.ByteBuffer;
import vorlat.core.RecordReader;

/** Decodes icons with the engine's own decoder. Any thread, once the library is loaded. */
public final class BitmapDrawableManager {
    /** The bytes R, G, B, A of each pixel, rows from the top. */
    public record Pixels(int width, int height, byte[] rgba) {
        static Pixels read(RecordReader in) {
            int width = in.readInt();
            int height = in.readInt();
            return new Pixels(width, height, in.readBytes(width * height * Integer.BYTES));
        }
    }

    static {
        init();
    }

    private BitmapDrawableManager() {}

    /** Null for anything but a PNG with an alpha channel. */
    public static Pixels decode(InputStream png) {
        ByteBuffer record = loadBitmap(png);
        return record == null ? null : RecordReader.readWhole(record, Pixels::read);
    }

    private static native void init();
    private static native ByteBuffer loadBitmap(InputStream png);
}
