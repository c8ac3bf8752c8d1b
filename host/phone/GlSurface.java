package phone;

import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;

/**
 * What the engine draws on: an off-screen surface whose OpenGL ES 1.1 context stays current on the thread that made it.
 * Use it on that thread only. A failure of EGL is an {@link IllegalStateException}.
 */
public final class GlSurface implements AutoCloseable {
    static {
        System.loadLibrary("hostegl");
    }

    private long handle;
    private int width;
    private int height;

    public GlSurface(int width, int height) {
        handle = create(width, height);
        this.width = width;
        this.height = height;
    }

    public int width() {
        return width;
    }

    public int height() {
        return height;
    }

    /** The context and its objects stay. */
    public void resize(int width, int height) {
        setSize(openHandle(), width, height);
        this.width = width;
        this.height = height;
    }

    /** Loses every GL object. The caller tells the engine. */
    public void replaceContext() {
        renewContext(openHandle());
    }

    /** What has been drawn, without alpha. */
    public BufferedImage readPixels() {
        BufferedImage picture = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        read(openHandle(), ((DataBufferInt) picture.getRaster().getDataBuffer()).getData());
        return picture;
    }

    @Override
    public void close() {
        destroy(handle);
        handle = 0;
    }

    private long openHandle() {
        if (handle == 0) {
            throw new IllegalStateException("The surface is closed");
        }
        return handle;
    }

    private static native long create(int width, int height);

    private static native void destroy(long handle);

    private static native void setSize(long handle, int width, int height);

    private static native void renewContext(long handle);

    private static native void read(long handle, int[] pixels);
}
