package scenarios.platform;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.channels.Pipe;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.Test;
import phone.Diagnostics;
import phone.Phone;
import scenarios.PhoneScenario;

/** What the look at the other threads, which tells the scenarios when the application has come to rest, counts. */
class DiagnosticsScenario extends PhoneScenario {
    /** Far more than a pipe holds, so that the writer waits for its reader. */
    private static final int OUTPUT_BYTES = 4 << 20;
    private static final int LOOKS = 20;

    @Test
    void aThreadThatWaitsForTheReaderOfAFullPipeIsBusy() throws Exception {
        Pipe pipe = Pipe.open();
        AtomicReference<Path> writerTask = new AtomicReference<>();
        Thread writer = new Thread(() -> {
            try {
                // Found by itself: a new thread gives the system its name only after start() may have returned.
                writerTask.set(Path.of("/proc").resolve(Files.readSymbolicLink(Path.of("/proc/thread-self"))));
                pipe.sink().write(ByteBuffer.allocate(OUTPUT_BYTES));
            } catch (IOException error) {
                throw new UncheckedIOException(error);
            }
        }, "full pipe");
        writer.start();
        Phone.await("the writer to wait for its reader",
                () -> writerTask.get() != null && read(writerTask.get().resolve("wchan")).contains("pipe_write"));
        for (int look = 0; look < LOOKS; look++)
            assertTrue(Diagnostics.isAnotherThreadBusy(), "look " + look);

        ByteBuffer drained = ByteBuffer.allocate(OUTPUT_BYTES);
        while (drained.hasRemaining())
            pipe.source().read(drained);
        writer.join();
    }

    private static String read(Path file) {
        try {
            return Files.readString(file, StandardCharsets.ISO_8859_1);
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
    }
}
