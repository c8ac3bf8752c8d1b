package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.nio.file.Files;
import java.util.concurrent.atomic.AtomicBoolean;
import org.junit.jupiter.api.Test;
import phone.Storage;

/** A window that the user closes goes at once, also when something keeps the application from coming to rest. */
class BusyClosingScenario extends WindowScenario {
    /** What is still moving on the map, and the tiles still on their way, are not played out before it goes. */
    @Test
    void aWindowClosedWhileTheMapMovesSaysAtOnceWhatItStoresAndDrawsNoMore() {
        open();
        press("Night");
        press("Tilt");
        press("Zoom in");
        Demo closing = demo;
        int frames = closing.view.frameCount();
        int before = told.size();
        close();
        assertEquals(Demo.CLOSING, told.get(before));
        assertEquals(frames, closing.view.frameCount(), "frames drawn while closing");
        assertTrue(Files.exists(Storage.folderOf(Storage.Root.DATA).resolve("userstate")), "the map's state saved");
    }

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
