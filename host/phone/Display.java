package phone;

/** Where the engine's questions about the screen, and its requests for a frame, go. Main thread only. */
public final class Display {
    /** What is on the screen. */
    public interface Content {
        int width();
        int height();

        /** Draws later, never inside this call. */
        void requestRedraw();
    }

    private static Content content;
    private static int dpi = 160;

    private Display() {}

    /** From 180 on, the engine draws in high resolution. */
    public static int dpi() {
        return dpi;
    }

    public static void setDpi(int dotsPerInch) {
        dpi = dotsPerInch;
    }

    /** Null clears the screen. */
    public static void show(Content shown) {
        content = shown;
    }

    /** -1 while nothing is shown. */
    public static int width() {
        return content == null ? -1 : content.width();
    }

    public static int height() {
        return content == null ? -1 : content.height();
    }

    public static void requestRedraw() {
        if (content != null)
            content.requestRedraw();
    }
}
