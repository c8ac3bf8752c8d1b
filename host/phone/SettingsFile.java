package phone;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;

/** Prepares the engine's settings file before it starts, which is how a phone is pointed at a map service. */
public final class SettingsFile {
    private static final String NAME = "settings";
    private static final int VERSION = 21;
    private static final int HD_DPI = 180;
    private static final int MAX_BYTES = 1024;
    private static final int UUID_OFFSET = 19;
    private static final int BYTES_FROM_UUID_TO_LANGUAGE = 12;

    private SettingsFile() {}

    /**
     * Sets the start-up host. An existing file keeps its other values; a new one gets the engine's defaults for
     * the display as it is now, and the phone's language. A folder that another process's engine holds is left as it
     * is: the engine's start then says so, and this process changes nothing in it.
     */
    public static void pointAt(String startupHost) {
        if (Phone.isFolderInUse())
            return;
        try {
            Path file = Files.createDirectories(Storage.folderOf(Storage.Root.DATA)).resolve(NAME);
            Files.write(file, withHost(Files.exists(file) ? Files.readAllBytes(file) : defaults(), startupHost));
        } catch (IOException cannotWrite) {
            throw new UncheckedIOException(cannotWrite);
        }
    }

    /** Whether the engine, or an earlier {@link #pointAt}, left a settings file in the phone's folder. */
    public static boolean exists() {
        return Files.exists(Storage.folderOf(Storage.Root.DATA).resolve(NAME));
    }

    private static byte[] defaults() {
        final byte yes = 1;
        final byte no = 0;
        ByteBuffer out = newBuffer().put("STGS".getBytes(StandardCharsets.US_ASCII)).putInt(VERSION);
        out.put(yes).put(yes).putInt(0).putInt(0).put(yes); // raster, 2D, night mode, layer, jams
        putText(out, "");                                   // uuid
        out.putInt(-1).put(yes).put(yes).putInt(1).put(yes).put(
                Display.dpi() >= HD_DPI ? yes : no); // the third is production
        putText(out, Profile.language() + "-" + Profile.region());
        putText(out, "");                    // start-up host
        return bytesOf(out.put(no).put(no)); // thin route, 3D rotation
    }

    private static byte[] withHost(byte[] settings, String host) {
        int start = afterText(settings, afterText(settings, UUID_OFFSET) + BYTES_FROM_UUID_TO_LANGUAGE);
        int end = afterText(settings, start);
        ByteBuffer out = newBuffer().put(settings, 0, start);
        putText(out, host);
        return bytesOf(out.put(settings, end, settings.length - end));
    }

    private static int afterText(byte[] settings, int offset) {
        return offset + 1 + Byte.toUnsignedInt(settings[offset]);
    }

    private static void putText(ByteBuffer out, String text) {
        byte[] bytes = text.getBytes(StandardCharsets.UTF_8);
        out.put((byte) bytes.length).put(bytes);
    }

    private static ByteBuffer newBuffer() {
        return ByteBuffer.allocate(MAX_BYTES).order(ByteOrder.LITTLE_ENDIAN);
    }

    private static byte[] bytesOf(ByteBuffer written) {
        return Arrays.copyOf(written.array(), written.position());
    }
}
