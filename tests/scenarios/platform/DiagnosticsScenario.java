package scenarios.platform;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.channels.Pipe;
import org.junit.jupiter.api.Test;
import phone.Diagnostics;

/** What the look at the other threads, which tells the scenarios when the application has come to rest, counts. */
class DiagnosticsScenario {
    /** Far more than a pipe holds, so that the writer waits for its reader. */
    private static final int OUTPUT_BYTES = 4 << 20;
    private static final int LOOKS = 100;

    @Test
    void aThreadThatWaitsForTheReaderOfAFullPipeIsBusy() throws Exception {
        Pipe pipe = Pipe.open();
        Thread writer = new Thread(() -> {
            try {
                pipe.sink().write(ByteBuffer.allocate(OUTPUT_BYTES));
            } catch (IOException error) {
                throw new UncheckedIOException(error);
            }
        });
        writer.start();
        for (int look = 0; look < LOOKS; look++)
            assertTrue(Diagnostics.isAnotherThreadBusy(), "look " + look);

        ByteBuffer drained = ByteBuffer.allocate(OUTPUT_BYTES);
        while (drained.hasRemaining())
            pipe.source().read(drained);
        writer.join();
    }
}
