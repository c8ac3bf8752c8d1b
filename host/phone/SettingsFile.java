package phone;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.Arrays;
import vorlat.core.FolderInUseException;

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
     * The settings file, locked against the other processes that would point an engine at the folder, from before it
     * is read until this one's engine holds the folder: close it once the engine has started, or failed to. The
     * engine's own lock cannot serve, since the engine takes it only as it starts and reads this file, and no other
     * lock on its lock file may be held in the process meanwhile. Another open and close of this file in the process
     * would let go of it too, which the engine does only after it holds the folder.
     */
    public static final class Claim implements AutoCloseable {
        private final FileChannel file;

        private Claim(FileChannel file) {
            this.file = file;
        }

        @Override
        public void close() {
            try {
                file.close();
            } catch (IOException alreadyGone) {
                // The lock goes with the file however it closes.
            }
        }
    }

    /**
     * Sets the start-up host. An existing file keeps its other values; a new one gets the engine's defaults for
     * the display as it is now, and the phone's language.
     *
     * @throws FolderInUseException when another process's engine holds the folder, or another process is about to
     *     start one on it: this process has then changed nothing in it, and must not start its engine there
     */
    public static Claim pointAt(String startupHost) {
        Path folder = Storage.folderOf(Storage.Root.DATA);
        try {
            Path path = Files.createDirectories(folder).resolve(NAME);
            boolean existed = Files.exists(path);
            FileChannel file = FileChannel.open(
                    path, StandardOpenOption.READ, StandardOpenOption.WRITE, StandardOpenOption.CREATE);
            FileLock claimed = file.tryLock();
            // Asked only once this process has the claim, so that no engine can take the folder in between.
            if (claimed == null || Phone.isFolderInUse()) {
                file.close();
                if (claimed != null && !existed)
                    Files.deleteIfExists(path);
                throw new FolderInUseException(folder.toString());
            }
            byte[] settings = withHost(existed ? readWhole(file) : defaults(), startupHost);
            file.truncate(0).write(ByteBuffer.wrap(settings), 0);
            return new Claim(file);
        } catch (IOException cannotWrite) {
            throw new UncheckedIOException(cannotWrite);
        }
    }

    private static byte[] readWhole(FileChannel file) throws IOException {
        ByteBuffer bytes = ByteBuffer.allocate((int) file.size());
        while (bytes.hasRemaining() && file.read(bytes, bytes.position()) > 0)
            continue;
        return Arrays.copyOf(bytes.array(), bytes.position());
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
