package phone;

import java.io.IOException;
import java.io.RandomAccessFile;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The phone's system log, where the engine writes its log lines as a phone's native code does: a file in the state
 * folder, private to the application as a phone's log is, one line of text a line, and of bounded size. Any thread may
 * read it.
 */
public final class SystemLog {
    private static final String FILE = "system.log";
    private static final String PREVIOUS_PART_SUFFIX = ".1";

    private SystemLog() {}

    public static Path file() {
        return Phone.folder().resolve(FILE);
    }

    /** Where the log ends now, as a mark from which {@link #linesSince} reads on. */
    public static long end() {
        return sizeOf(file());
    }

    /** The whole lines from a mark on, and the mark behind the last of them. */
    public record Reading(List<String> lines, long next) {}

    /**
     * A line still being written does not belong to the reading yet. The engine keeps the log bounded: once a file is
     * full it becomes the previous part and the log goes on in a new one, so a mark beyond the end lies in that part.
     */
    public static Reading linesSince(long mark) {
        long end = end();
        if (end >= mark)
            return read(file(), mark, end);
        Path previous = previousPart();
        List<String> lines = new ArrayList<>(read(previous, mark, sizeOf(previous)).lines());
        Reading rest = read(file(), 0, end);
        lines.addAll(rest.lines());
        return new Reading(lines, rest.next());
    }

    private static Path previousPart() {
        return file().resolveSibling(FILE + PREVIOUS_PART_SUFFIX);
    }

    private static long sizeOf(Path path) {
        try {
            return Files.size(path);
        } catch (NoSuchFileException none) {
            return 0;
        } catch (IOException failed) {
            throw new UncheckedIOException(failed);
        }
    }

    private static Reading read(Path path, long mark, long end) {
        if (end <= mark)
            return new Reading(List.of(), mark);
        try (RandomAccessFile log = new RandomAccessFile(path.toFile(), "r")) {
            byte[] bytes = new byte[Math.toIntExact(end - mark)];
            log.seek(mark);
            log.readFully(bytes);
            int whole = bytes.length;
            while (whole > 0 && bytes[whole - 1] != '\n')
                --whole;
            if (whole == 0)
                return new Reading(List.of(), mark);
            String text = new String(bytes, 0, whole - 1, StandardCharsets.UTF_8);
            return new Reading(Arrays.asList(text.split("\n", -1)), mark + whole);
        } catch (IOException failed) {
            throw new UncheckedIOException(failed);
        }
    }
}
