package phone;

import java.io.ByteArrayOutputStream;

/** Collects what is played. Thread-safe. */
public final class Speaker {
    private static final ByteArrayOutputStream SOUND = new ByteArrayOutputStream();
    private static volatile String format = "";

    private Speaker() {}

    public static byte[] sound() {
        return SOUND.toByteArray();
    }

    /** As "44100 Hz, 2 x 16 bits"; empty while nothing is playing. */
    public static String format() {
        return format;
    }

    public static void setFormat(String playing) {
        format = playing;
    }

    public static void write(byte[] bytes, int offset, int length) {
        SOUND.write(bytes, offset, length);
    }
}
