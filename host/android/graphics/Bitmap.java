package android.graphics;

import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import java.util.Arrays;

/** Pixels to draw on, with premultiplied alpha. */
public final class Bitmap {
    public enum Config { ARGB_8888 }

    private final BufferedImage image;

    private Bitmap(int width, int height) {
        image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
    }

    public static Bitmap createBitmap(int width, int height, Config config) {
        return new Bitmap(width, height);
    }

    public int getWidth() {
        return image.getWidth();
    }

    public int getHeight() {
        return image.getHeight();
    }

    /** For drawing with Java 2D itself. */
    public BufferedImage image() {
        return image;
    }

    /** The colour is premultiplied. */
    public void eraseColor(int argb) {
        Arrays.fill(pixels(), argb);
    }

    /** Writes the bytes R, G, B, A of each pixel, rows from the top. */
    public void copyPixelsToBuffer(Buffer buffer) {
        IntBuffer out = ((ByteBuffer) buffer).duplicate().order(ByteOrder.BIG_ENDIAN).asIntBuffer();
        for (int argb : pixels())
            out.put(Integer.rotateLeft(argb, Byte.SIZE));
    }

    /** The pixels as the engine takes them. */
    public ByteBuffer toDirectBuffer() {
        ByteBuffer buffer = ByteBuffer.allocateDirect(pixels().length * Integer.BYTES);
        copyPixelsToBuffer(buffer);
        return buffer;
    }

    private int[] pixels() {
        return ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
    }
}
