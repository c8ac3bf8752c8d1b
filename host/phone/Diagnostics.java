package phone;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import javax.management.JMException;
import javax.management.ObjectName;

/** What the Java VM and the system can tell about this process. */
public final class Diagnostics {
    private static final Pattern GLOBAL_REFERENCES = Pattern.compile("JNI global refs: (\\d+)");
    private static final String PIPE_WRITE = "pipe_write";
    private static final List<String> TCP_TABLES = List.of("/proc/self/net/tcp", "/proc/self/net/tcp6");
    private static final int LOCAL_ADDRESS_FIELD = 1;
    private static final int STATE_FIELD = 3;
    private static final int INODE_FIELD = 9;
    private static final String LISTEN_STATE = "0A";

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

    /**
     * Whether a socket of this process listens on the TCP port, so that a connection to it on the loopback interface
     * is served here.
     */
    public static boolean listensHere(int port) {
        Set<String> listening = new HashSet<>();
        for (String table : TCP_TABLES)
            listening.addAll(listeningSockets(Path.of(table), port));
        if (listening.isEmpty())
            return false;
        try (Stream<Path> descriptors = Files.list(Path.of("/proc/self/fd"))) {
            return descriptors.anyMatch(descriptor -> listening.contains(linkOf(descriptor)));
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
    }

    /** As the links of the descriptors name them: "socket:[INODE]". */
    private static List<String> listeningSockets(Path table, int port) {
        List<String> sockets = new ArrayList<>();
        List<String> lines;
        try {
            lines = Files.readAllLines(table, StandardCharsets.ISO_8859_1);
        } catch (NoSuchFileException noSuchFamily) {
            return sockets;
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
        // After a line of headings: the slot, the local and the remote address as HEX:PORT, the state, ..., the inode.
        for (String line : lines.subList(Math.min(1, lines.size()), lines.size())) {
            String[] fields = line.trim().split("\\s+");
            if (fields.length <= INODE_FIELD || !fields[STATE_FIELD].equals(LISTEN_STATE))
                continue;
            String local = fields[LOCAL_ADDRESS_FIELD];
            if (Integer.parseInt(local.substring(local.lastIndexOf(':') + 1), 16) == port)
                sockets.add("socket:[" + fields[INODE_FIELD] + "]");
        }
        return sockets;
    }

    private static String linkOf(Path descriptor) {
        try {
            return Files.readSymbolicLink(descriptor).toString();
        } catch (IOException closedMeanwhile) {
            return "";
        }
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
