package phone;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import javax.management.JMException;
import javax.management.ObjectName;

/** What the Java VM and the system can tell about this process. */
public final class Diagnostics {
    private static final Pattern GLOBAL_REFERENCES = Pattern.compile("JNI global refs: (\\d+)");
    private static final String PIPE_WRITE = "pipe_write";

    private Diagnostics() {}

    public static int globalReferenceCount() {
        Matcher count = GLOBAL_REFERENCES.matcher(threadDump());
        if (!count.find())
            throw new IllegalStateException("the thread dump does not count global references");
        return Integer.parseInt(count.group(1));
    }

    /**
     * Whether any other thread of this process is running, waiting for a processor or for the disk, or writing to a
     * pipe that is full. Output goes through pipes to a reader that may lag on a busy machine, and the Java VM's
     * -Xcheck:jni warnings, with their stacks, fill one quickly: a thread that waits for that reader is still at work.
     */
    public static boolean isAnotherThreadBusy() {
        try (Stream<Path> threads = Files.list(Path.of("/proc/self/task"))) {
            Path own = Files.readSymbolicLink(Path.of("/proc/thread-self")).getFileName();
            return threads.anyMatch(thread -> !thread.endsWith(own) && isBusy(thread));
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
    }

    private static boolean isBusy(Path thread) {
        try {
            String status = Files.readString(thread.resolve("stat"), StandardCharsets.ISO_8859_1);
            char state = status.charAt(status.lastIndexOf(") ") + 2);
            return state == 'R' || state == 'D' || state == 'S' && isWritingToPipe(thread);
        } catch (IOException ended) {
            return true;
        }
    }

    /** The kernel names the function that a thread sleeps in: for a full pipe, pipe_write or a variant of it. */
    private static boolean isWritingToPipe(Path thread) throws IOException {
        return Files.readString(thread.resolve("wchan"), StandardCharsets.ISO_8859_1).contains(PIPE_WRITE);
    }

    private static String threadDump() {
        try {
            return (String) ManagementFactory.getPlatformMBeanServer().invoke(
                    new ObjectName("com.sun.management:type=DiagnosticCommand"), "threadPrint",
                    new Object[] {new String[0]}, new String[] {String[].class.getName()});
        } catch (JMException error) {
            throw new IllegalStateException(error);
        }
    }
}
