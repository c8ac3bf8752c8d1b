package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Storage;
import service.offline.MapPackage;

/** Map archives that the user puts on the card, for the window to install. */
class ImportScenario extends WindowScenario {
    /**
     * The engine tells the application only that an import failed, and nothing of a file that it passes over; the
     * window says why from what the engine wrote in the system log.
     */
    @Test
    void anArchiveThatIsPassedOverOrRefusedIsToldWhy() throws IOException {
        Path inbox = Files.createDirectories(Storage.folderOf(Storage.Root.REMOVABLE).resolve("import"));
        Files.write(inbox.resolve("notes.zip"), "shopping: bread".getBytes(StandardCharsets.UTF_8));
        open();
        press("Import maps");
        Phone.settle();
        assertTrue(hasTold("notes.zip is not imported, and stays as it is: "), String.join("\n", told));
        assertEquals(1, told.stream().filter(line -> line.contains("notes.zip")).count());

        Files.write(inbox.resolve("escape.zip"),
                new MapPackage(99, 7, "Escape", Map.of("1/../../escape", new byte[] {1})).archive());
        press("Import maps");
        Phone.await("the refusal", () -> hasTold("is refused: its entry 1/../../escape leads out of its folder"));
        // Each reason is told once.
        assertEquals(1, told.stream().filter(line -> line.contains("notes.zip")).count());
    }
}
