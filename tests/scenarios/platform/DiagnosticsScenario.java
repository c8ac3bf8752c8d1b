package scenarios.platform;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.channels.Pipe;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import phone.Diagnostics;
import phone.Phone;
import scenarios.PhoneScenario;

/** What the look at the other threads, which tells the scenarios when the application has come to rest, counts. */
class DiagnosticsScenario extends PhoneScenario {
    /** Far more than a pipe holds, so that the writer waits for its reader. */
    private static final int OUTPUT_BYTES = 4 << 20;
    private static final String WRITER = "full pipe";
    private static final int LOOKS = 20;

    @Test
    void aThreadThatWaitsForTheReaderOfAFullPipeIsBusy() throws Exception {
        Pipe pipe = Pipe.open();
        Thread writer = new Thread(() -> {
            try {
                pipe.sink().write(ByteBuffer.allocate(OUTPUT_BYTES));
            } catch (IOException error) {
                throw new UncheckedIOException(error);
            }
        }, WRITER);
        writer.start();
        Phone.await("the writer to wait for its reader", () -> waitChannelOf(WRITER).contains("pipe_write"));
        for (int look = 0; look < LOOKS; look++)
            assertTrue(Diagnostics.isAnotherThreadBusy(), "look " + look);

        ByteBuffer drained = ByteBuffer.allocate(OUTPUT_BYTES);
        while (drained.hasRemaining())
            pipe.source().read(drained);
        writer.join();
    }

    /** What the kernel says the thread of that name sleeps in, or "" while it does not. */
    private static String waitChannelOf(String name) {
        try (Stream<Path> threads = Files.list(Path.of("/proc/self/task"))) {
            Path thread =
                    threads.filter(task -> read(task.resolve("comm")).strip().equals(name)).findFirst().orElseThrow();
            return read(thread.resolve("wchan"));
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
    }

    private static String read(Path file) {
        try {
            return Files.readString(file, StandardCharsets.ISO_8859_1);
        } catch (IOException error) {
            throw new UncheckedIOException(error);
        }
    }
}
