package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.util.concurrent.atomic.AtomicBoolean;
import org.junit.jupiter.api.Test;
import phone.Storage;

/** A window that the user closes goes, also when something keeps the application from coming to rest. */
class BusyClosingScenario extends WindowScenario {
    @Test
    void aWindowClosedWhileAnotherThreadNeverRestsSaysSoAndPutsTheEngineAway() throws InterruptedException {
        open();
        AtomicBoolean closed = new AtomicBoolean();
        Thread restless = new Thread(() -> {
            while (!closed.get())
                Thread.onSpinWait();
        });
        restless.start();
        try {
            close();
        } finally {
            closed.set(true);
            restless.join();
        }
        assertTrue(hasTold("closes before it came to rest"), String.join("\n", told));
        assertTrue(Files.exists(Storage.folderOf(Storage.Root.DATA).resolve("userstate")), "the map's state saved");
    }
}
