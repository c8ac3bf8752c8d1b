package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Radio;
import service.Fault;
import service.Request;
import service.Stall;
import service.offline.ArchiveEndpoint;
import service.offline.MapListEndpoint;

/** The list of maps that the town's download starts from. */
class MapListScenario extends WindowScenario {
    private static final String WAITS = "the list of maps waits for a network";
    private static final String NO_ROUTE = "no route: there is no network; the routes come when it is back";
    private static final int STALL_AT = 1_000_000;
    private static final int STOP_ROUNDS = 10;
    private static final String OFFLINE_PHOTOGRAPH =
            "without a network, %s shows only the photographs seen before: the offline map holds the drawn map only";
    private static final Pattern STOPPED = Pattern.compile(
            "the download of Alderwick stopped at (\\d+) % without a network: it goes on when there is one, or press"
            + " Delete map");
    private static final Pattern PAUSED =
            Pattern.compile("the download of Alderwick is paused at \\d+ %: press Resume download to go on");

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

    /**
     * Flight mode fails the exchange in flight, as a phone's radio does: the reply that the service goes on sending
     * reaches nobody, the file stops growing, and the download stays where it stopped, whatever the time, until there
     * is a network again. The engine does not tell it as paused, and goes on from the bytes that it had.
     */
    @Test
    void flightModeStopsARunningDownloadAtOnceAndItGoesOnOnlyWhenTheNetworkIsBack() {
        stopMidDownload();
        long onDisk = archiveSize();
        int total = archiveBytes();
        assertTrue(STOPPED.matcher(lastTold()).matches(), told.toString());
        assertTrue(onDisk < total, onDisk + " of " + total);
        Phone.advance(Duration.ofMinutes(5));
        Phone.settle();
        assertEquals(onDisk, archiveSize());
        assertTrue(STOPPED.matcher(lastTold()).matches(), lastTold());
        assertFalse(hasTold("paused") || hasTold("installed"), told.toString());

        told.clear();
        press("Flight mode");
        Phone.await("the installed town", () -> lastTold().endsWith("is installed"));
        assertEquals(
                List.of("on wifi", "the network is back, and so is the download", "downloading"), told.subList(0, 3));
        List<Request> asked = demo.service.requests(ArchiveEndpoint.PATH);
        assertEquals(2, asked.size());
        Matcher range = Pattern.compile("bytes=(\\d+)-").matcher(asked.get(1).header("Range"));
        assertTrue(range.matches(), asked.get(1).header("Range"));
        assertTrue(Long.parseLong(range.group(1)) >= onDisk, range.group(1) + " below " + onDisk);
    }

    /**
     * The blocks that a stopped download had received still reach the disk after its stop, and none is told as
     * progress, which would contradict the stop. Whether one is still on its way when the radio goes off is a matter
     * of the threads, so the download is stopped afresh until the disk shows that one was.
     */
    @Test
    void noProgressIsToldAfterAStopWhileTheBlocksOnTheirWayReachTheDisk() {
        open();
        boolean caught = false;
        for (int round = 0; round < STOP_ROUNDS && !caught; round++) {
            Stall stall = demo.service.script(ArchiveEndpoint.PATH, 1, Fault.stallAfter(STALL_AT));
            press("Download map");
            Phone.await("a block on disk", () -> archiveSize() >= BLOCK_BYTES);
            press("Flight mode");
            Matcher stop = STOPPED.matcher(lastTold());
            assertTrue(stop.matches(), told.toString());
            int stopAt = told.size();
            Phone.settle();
            List<String> after = told.subList(stopAt, told.size());
            assertEquals(List.of(), after.stream().filter(line -> line.startsWith("downloaded")).toList());
            // A block that reached the disk after the stop counts at least a fifth of the archive.
            caught = 100 * archiveSize() / archiveBytes() > Integer.parseInt(stop.group(1)) + 10;
            press("Delete map");
            Phone.settle();
            stall.release();
            press("Flight mode");
            Phone.settle();
        }
        assertTrue(caught, "no stop of " + STOP_ROUNDS + " found a block on its way to the disk");
    }

    /** What the user started and is still waiting, for its list or for a network, is what Delete and Pause act on. */
    @Test
    void deleteMapAndPauseActOnADownloadThatWaitsForItsList() {
        open();
        press("Flight mode");
        press("Download map");
        assertEquals(List.of("the download is deleted before it began: nothing comes when the network is back"),
                toldBy("Delete map"));
        press("Flight mode");
        Phone.settle();
        Phone.advance(Duration.ofMinutes(5));
        Phone.settle();
        assertEquals(List.of(), demo.service.requests(ArchiveEndpoint.PATH));
        assertFalse(hasTold("is installed") || hasTold("the network is back, and so is"), told.toString());

        press("Flight mode");
        press("Download map");
        assertEquals(List.of("the download is paused before it began: press Resume download to go on"),
                toldBy("Pause download"));
        press("Flight mode");
        Phone.settle();
        assertEquals(List.of(), demo.service.requests(ArchiveEndpoint.PATH));
        press("Flight mode");
        assertEquals(List.of("the list of maps waits for a network"), toldBy("Resume download"));
        press("Flight mode");
        Phone.await("the installed town", () -> lastTold().endsWith("is installed"));
    }

    /** A download that stopped without a network waits for one; pausing or deleting it ends the wait. */
    @Test
    void deleteMapAndPauseActOnADownloadThatWaitsForANetwork() {
        stopMidDownload();
        assertTrue(PAUSED.matcher(String.join("", toldBy("Pause download"))).matches(), told.toString());
        press("Flight mode");
        Phone.settle();
        assertEquals(1, demo.service.requests(ArchiveEndpoint.PATH).size());
        assertEquals("on wifi", lastTold());

        Stall again = demo.service.script(ArchiveEndpoint.PATH, 1, Fault.stallAfter(STALL_AT / 10));
        press("Resume download");
        Phone.await("the held reply", () -> again.waiting() == 1);
        press("Flight mode");
        again.release();
        Phone.settle();
        assertTrue(STOPPED.matcher(lastTold()).matches(), told.toString());
        assertEquals("deleting the download, which is not finished", toldBy("Delete map").get(0));
        Phone.await("the deleted download", () -> lastTold().equals("the download is deleted"));
        told.clear();
        press("Flight mode");
        Phone.settle();
        assertEquals(List.of("on wifi"), told);
        assertEquals(2, demo.service.requests(ArchiveEndpoint.PATH).size());
    }

    /**
     * The manoeuvres of a guided drive soon push a stopped download's message out of the few lines in sight; its state
     * stays in the line of states, with the network's, until the download is installed or deleted.
     */
    @Test
    void theStateOfADownloadStaysInSightWhileGuidanceTellsItsManoeuvres() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        press("Guidance");
        int before = told.size();
        stopDownloadMidWay();
        // Guidance may tell a manoeuvre at any time after the stop; driving on a little makes sure that it does.
        Phone.advance(Duration.ofSeconds(10));
        Phone.settle();
        List<String> since = List.copyOf(told);
        List<String> stops = since.subList(before, since.size()).stream().filter(STOPPED.asMatchPredicate()).toList();
        assertEquals(1, stops.size(), told.toString());
        Matcher stop = STOPPED.matcher(stops.get(0));
        assertTrue(stop.matches());
        String stopped = "flight mode: no network; the download of Alderwick stopped at " + stop.group(1)
                         + " %, and waits for a network";
        assertEquals(stopped, demo.stateLine());
        int stopAt = told.size();
        Phone.advance(Duration.ofSeconds(50));
        Phone.settle();
        assertTrue(told.size() - stopAt > 5, "the manoeuvres told since: " + told.subList(stopAt, told.size()));
        assertEquals(stopped, demo.stateLine());

        press("Flight mode");
        Phone.await("the installed town", () -> hasTold("Alderwick is installed"));
        assertEquals("on wifi; Alderwick is installed", demo.stateLine());
        press("Delete map");
        Phone.await("the deleted map", () -> hasTold("the installed map is deleted"));
        assertEquals("on wifi", demo.stateLine());
    }

    /**
     * A route asked for in flight mode fails at once, as it does before any exchange was cut, and not at its time
     * limit half a minute later; so with the stopped download deleted.
     */
    @Test
    void aRouteAskedForAfterFlightModeStoppedADownloadFailsAtOnce() {
        stopMidDownload();
        for (String control : List.of("Drive", "Delete map", "Transit")) {
            press(control);
            if (control.equals("Delete map")) {
                Phone.await("the deleted download", () -> lastTold().equals("the download is deleted"));
                continue;
            }
            assertEquals("finding the routes", lastTold());
            Phone.settle();
            assertEquals(NO_ROUTE, lastTold(), control);
        }
    }

    /** Without a network a photograph shows only the tiles seen before, and the window says why. */
    @Test
    void thePhotographsSayWithoutANetworkThatTheOfflineMapHoldsTheDrawnMapOnly() {
        open();
        press("Next layer");
        assertEquals(List.of("no network", String.format(OFFLINE_PHOTOGRAPH, "Satellite")), toldBy("Flight mode"));
        assertEquals(List.of("Hybrid", String.format(OFFLINE_PHOTOGRAPH, "Hybrid")), toldBy("Next layer"));
        assertEquals(List.of("Map"), toldBy("Next layer"));
        press("Flight mode");
        assertEquals(List.of("Satellite"), toldBy("Next layer"));
    }

    /** Flight mode goes on with three blocks of the archive on disk and the rest of the reply on its way. */
    private void stopMidDownload() {
        open();
        stopDownloadMidWay();
    }

    private void stopDownloadMidWay() {
        Stall stall = demo.service.script(ArchiveEndpoint.PATH, 1, Fault.stallAfter(STALL_AT));
        press("Download map");
        Phone.await("blocks of the archive on disk", () -> stall.waiting() == 1 && archiveSize() >= 3 * BLOCK_BYTES);
        press("Flight mode");
        stall.release();
        Phone.settle();
    }

    /** Of the town's archive, which the service has been asked for. */
    private int archiveBytes() {
        return demo.service.endpoint(ArchiveEndpoint.class)
                .size(demo.service.requests(ArchiveEndpoint.PATH).get(0).path());
    }

    @Test
    void aClosedWindowNoLongerListensForTheNetwork() {
        int before = Radio.NETWORK_CHANGES.listenerCount();
        open();
        close();
        assertEquals(before, Radio.NETWORK_CHANGES.listenerCount());
    }
}
