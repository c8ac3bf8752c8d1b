package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Arrays;
import java.util.concurrent.locks.LockSupport;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.SettingsFile;
import scenarios.MapScenario;
import service.Fault;
import service.MapService;
import service.tiles.TileEndpoint;
import vorlat.core.HttpEngine;

/** The map on a stand-in service in a process of its own, as an application may run it. */
class ServiceElsewhereScenario extends MapScenario {
    /** Slow enough that the tiles of the view take a good part of a second to come, as from a service just started. */
    private static final int TILE_BYTES_PER_SECOND = 200_000;
    /** Where the other process tells its service's start-up address. */
    private static final String ADDRESS = "service-elsewhere";

    /** Nothing in this process works while the other one makes and sends the tiles, but the map is not drawn yet. */
    @Test
    void settlingWaitsForTheTilesOfAServiceInAnotherProcess() throws Exception {
        startInAnotherProcess("serveSlowly");
        Path address = Phone.folder().resolve(ADDRESS);
        Phone.await("the service in the other process", () -> Files.exists(address));
        SettingsFile.pointAt(Files.readString(address)).close();

        openMap();
        int[] settled = pixels();
        assertTrue(Arrays.stream(settled).distinct().count() > 100, "a picture of the town");
        Phone.await("every exchange ended", () -> HttpEngine.transfersRunning() == 0);
        Phone.settle();
        assertArrayEquals(settled, pixels());
    }

    void serveSlowly() throws IOException {
        try (MapService own = new MapService()) {
            own.script(TileEndpoint.PATH, Fault.slowLine(TILE_BYTES_PER_SECOND));
            Path address = Phone.folder().resolve(ADDRESS);
            Path writing = Files.writeString(address.resolveSibling(ADDRESS + ".new"), own.startupHost());
            Files.move(writing, address, StandardCopyOption.ATOMIC_MOVE);
            while (true)
                LockSupport.park();
        }
    }

    private int[] pixels() {
        return view.picture().getRGB(0, 0, WIDTH, HEIGHT, null, 0, WIDTH);
    }
}
