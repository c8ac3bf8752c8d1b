package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Radio;
import service.offline.ArchiveEndpoint;
import service.offline.MapListEndpoint;

/** The list of maps that the town's download starts from. */
class MapListScenario extends WindowScenario {
    private static final String WAITS = "the list of maps waits for a network";

    /**
     * The first request finds no network and is given up; the second is held back until there is one. Either way
     * the user hears at once, and again when the list comes.
     */
    @Test
    void withoutANetworkTheListWaitsForOneAndSaysSoTwice() {
        open();
        press("Flight mode");
        press("Download map");
        assertEquals(WAITS, lastTold());
        Phone.settle();
        press("Download map");
        Phone.settle();
        assertEquals(List.of(WAITS), told.stream().filter(line -> line.contains("list of maps")).toList());
        assertFalse(hasTold("no list"));
        assertEquals(List.of(), demo.service.requests(MapListEndpoint.PATH));

        press("Flight mode");
        Phone.await("the list", () -> hasTold("the network is back, and so is the list of maps"));
        Phone.await("the installed town", () -> lastTold().endsWith("is installed"));
    }

    /** Download map does not fetch an installed map again, and Delete map says what it deletes. */
    @Test
    void anInstalledMapIsNotDownloadedAgainAndDeleteMapSaysWhichItDeletes() {
        open();
        press("Download map");
        Phone.await("the installed town", () -> lastTold().endsWith("is installed"));
        int archives = demo.service.requests(ArchiveEndpoint.PATH).size();
        press("Download map");
        Phone.settle();
        assertTrue(lastTold().endsWith(" is installed already: press Delete map to delete it"), lastTold());
        assertEquals(archives, demo.service.requests(ArchiveEndpoint.PATH).size());
        assertTrue(toldBy("Delete map").get(0).startsWith("deleting the installed map of "));
        Phone.await("the deleted map", () -> hasTold("the installed map is deleted"));
    }

    @Test
    void aClosedWindowNoLongerListensForTheNetwork() {
        int before = Radio.NETWORK_CHANGES.listenerCount();
        open();
        close();
        assertEquals(before, Radio.NETWORK_CHANGES.listenerCount());
    }
}
