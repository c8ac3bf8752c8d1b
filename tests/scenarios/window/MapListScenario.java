package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Radio;
import service.Fault;
import service.Stall;
import service.offline.ArchiveEndpoint;
import service.offline.MapListEndpoint;

/** The list of maps that the town's download starts from. */
class MapListScenario extends WindowScenario {
    private static final String WAITS = "the list of maps waits for a network";
    private static final int STALL_AT = 1_000_000;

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

    /** A download that the engine gives up for want of a network is not told as paused, and goes on by itself. */
    @Test
    void aDownloadCutOffByFlightModeSaysWhatHappenedAndGoesOnWhenTheNetworkIsBack() {
        open();
        Stall stall = demo.service.script(ArchiveEndpoint.PATH, Fault.stallAfter(STALL_AT));
        press("Download map");
        Phone.await("the held reply", () -> stall.waiting() == 1);
        press("Flight mode");
        // As the phone's radio would, which cannot reach a connection on the loopback.
        demo.service.stop();
        Phone.await("the stop", () -> hasTold("without a network"));
        // The blocks received before the cut are still on their way to the disk, and are not told as progress.
        Phone.settle();
        stall.release();
        demo.service.clearFaults(ArchiveEndpoint.PATH);
        demo.service.restart();
        assertTrue(
                lastTold().matches(
                        "the download of Alderwick stopped at \\d+ % without a network: it goes on when there is one,"
                        + " or press Delete map"),
                lastTold());
        assertFalse(hasTold("paused"), told.toString());

        told.clear();
        press("Flight mode");
        Phone.await("the installed town", () -> lastTold().endsWith("is installed"));
        assertEquals(
                List.of("on wifi", "the network is back, and so is the download", "downloading"), told.subList(0, 3));
        assertEquals(2, demo.service.requests(ArchiveEndpoint.PATH).size());
    }

    @Test
    void aClosedWindowNoLongerListensForTheNetwork() {
        int before = Radio.NETWORK_CHANGES.listenerCount();
        open();
        close();
        assertEquals(before, Radio.NETWORK_CHANGES.listenerCount());
    }
}
