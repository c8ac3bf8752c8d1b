package scenarios.offline;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Random;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import phone.Storage;
import scenarios.MapScenario;
import service.Fault;
import service.MapLayer;
import service.Stall;
import service.offline.ArchiveEndpoint;
import service.offline.MapListEndpoint;
import service.offline.MapPackage;
import service.tiles.TileEndpoint;
import service.tiles.TownTiles;
import service.town.Point;
import service.town.Tile;
import vorlat.vorlatmaps.map.cachedownload.Config;
import vorlat.vorlatmaps.map.cachedownload.Job;
import vorlat.vorlatmaps.map.cachedownload.JobEvent;
import vorlat.vorlatmaps.map.cachedownload.JobEvent.Code;
import vorlat.vorlatmaps.map.cachedownload.JobId;
import vorlat.vorlatmaps.map.cachedownload.Manager;
import vorlat.vorlatmaps.map.cachedownload.Manager.ListStatus;
import vorlat.vorlatmaps.map.cachedownload.OfflineMap;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.WorldPoint;

class OfflineScenario extends MapScenario implements Manager.Listener {
    private static final JobId SAMPLE = new JobId(12, MapPackage.DATASOURCE_ID);
    private static final String SAMPLE_FILE = "1/13/10/3b3";
    private static final int STALL_AT = 1_500_000;
    private static final int BLOCK_BYTES = 256 * 1024;

    private final byte[] sampleContent = new byte[2_000_000];
    private final List<JobEvent> events = new ArrayList<>();
    private final List<ListStatus> listUpdates = new ArrayList<>();
    private Manager manager;
    private Code closesOn;

    @Test
    void theInstalledTownIsDrawnWithoutTileRequests() {
        startApplication();
        OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_NEVER);
        openManager();
        assertEquals(ListStatus.UPDATED, updateList());
        OfflineMap town = manager.availableMaps().get(0);
        assertEquals("Alderwick", town.title());
        manager.resumeDownload(town.jobId());
        await(Code.JOB_ERASED);
        assertEquals(town.datasources().get(0).downloadSize(),
                manager.installedMaps().get(0).datasources().get(0).downloadSize());

        openMap();
        Tile tile = Tile.containing(Point.CENTRE, (int) ZOOM);
        assertEquals(List.of(), service.requests(TileEndpoint.PATH)
                                        .stream()
                                        .flatMap(request -> TileEndpoint.tilesOf(request).stream())
                                        .filter(query -> query.tile().zoom() == tile.zoom())
                                        .toList());
        Point middle = new Point(tile.bounds().getCenterX(), tile.bounds().getCenterY());
        var onScreen = map.toScreen(new WorldPoint(middle.worldX(), middle.worldY()));
        int expected = new TownTiles().picture(tile, MapLayer.MAP, Tile.SIZE_PX).getRGB(64, 64) & 0xFFFFFF;
        assertEquals(expected, pixelAt(onScreen.x, onScreen.y));

        manager.forgetInstalledMaps();
        assertEquals(List.of(), manager.installedMaps());
    }

    @Test
    void aKilledDownloadGoesOnFromItsBytesInTheNextProcess() throws Exception {
        offerSample();
        service.script(ArchiveEndpoint.PATH, 1, Fault.stallAfter(STALL_AT));
        Path archive = data("downloads/en-GB/100/12_1_7/12_1.zip");
        Process earlier = startInAnotherProcess("downloadUntilKilled");
        Phone.await("most of the archive", () -> archive.toFile().length() > STALL_AT - BLOCK_BYTES);
        earlier.destroyForcibly().waitFor();
        long kept = Files.size(archive);
        service.forgetRequests();

        startApplication();
        openManager();
        assertEquals("Sample", manager.availableMaps().get(0).title());
        await(Code.JOB_ERASED);
        assertArrayEquals(sampleContent, Files.readAllBytes(data("cache/en-GB/100/" + SAMPLE_FILE)));
        assertEquals(List.of("bytes=" + kept + "-"), rangesAsked());

        assertEquals(List.of(), service.requests(MapListEndpoint.PATH));
        assertEquals(ListStatus.UNCHANGED, updateList());
    }

    void downloadUntilKilled() {
        startApplication();
        startSampleDownload();
        Phone.await("the end", () -> false);
    }

    @Test
    void progressIsThrottledAndANewDirectoryKeepsTheBytesFetched() throws IOException {
        MapPackage sample = offerSample();
        Stall stall = service.script(ArchiveEndpoint.PATH, Fault.stallAfter(STALL_AT));
        Clock.stop();
        startApplication();
        startSampleDownload();
        Phone.await("the blocks before the stall", () -> manager.activeJobs().get(0).done() > STALL_AT - BLOCK_BYTES);
        assertEquals(List.of(Code.DOWNLOAD_RUNNING, Code.DOWNLOAD_PROGRESS), codes());

        Job job = manager.activeJobs().get(0);
        assertEquals(new Job(Job.Stage.DOWNLOADING, job.done(), sample.archive().length, SAMPLE), job);
        Phone.advance(Duration.ofMillis(500));
        assertEquals(List.of(new JobEvent(Code.DOWNLOAD_PROGRESS, SAMPLE, job.done(), job.total())),
                events.subList(2, events.size()));

        manager.updateConfig(config("/removable/downloads/"));
        stall.release();
        await(Code.JOB_ERASED);
        assertArrayEquals(sampleContent, Files.readAllBytes(data("cache/en-GB/100/" + SAMPLE_FILE)));
        assertEquals(List.of("null"), rangesAsked());
        assertFalse(Files.exists(data("downloads/en-GB/100/12_1_7")));
    }

    @Test
    void theManagerMayBeClosedFromItsOwnCallbackAndAStorageEventRenewsTheList() {
        offerSample();
        startApplication();
        closesOn = Code.DOWNLOAD_FINISHED;
        startSampleDownload();
        await(Code.DOWNLOAD_FINISHED);
        Phone.settle();
        assertFalse(codes().contains(Code.EXTRACTION_RUNNING));

        closesOn = null;
        openManager();
        assertEquals(Job.Stage.DOWNLOAD_PAUSED, manager.activeJobs().get(0).stage());
        Storage.ejectShared();
        awaitRequests(MapListEndpoint.PATH, 2);
        manager.resumeDownload(SAMPLE);
        await(Code.APPLIED);
        assertEquals(1, rangesAsked().size());
    }

    @Test
    void directoriesFromBeforeTheScalesEndUnder100() throws IOException {
        for (String file : List.of("x/f", "x/s/h", "y/200/kept", "y/loose")) {
            Files.createDirectories(data("downloads/" + file).getParent());
            Files.writeString(data("downloads/" + file), file);
        }
        startApplication();
        openManager();

        assertEquals("x/f", Files.readString(data("downloads/x/100/f")));
        assertEquals("x/s/h", Files.readString(data("downloads/x/100/s/h")));
        assertArrayEquals(new String[] {"100"}, data("downloads/x").toFile().list());
        assertTrue(Files.exists(data("downloads/y/loose")));
    }

    @Override
    public void onMapListUpdated(ListStatus status) {
        listUpdates.add(status);
    }

    @Override
    public void onJobEvents(List<JobEvent> batch) {
        events.addAll(batch);
        JobEvent event = batch.get(0);
        if (event.code() == closesOn)
            manager.close();
        else if (event.code() == Code.EXTRACTION_FINISHED)
            manager.apply(event.id());
    }

    @AfterEach
    void closeManager() {
        if (manager != null)
            manager.close();
    }

    private MapPackage offerSample() {
        new Random(1).nextBytes(sampleContent);
        MapPackage sample = new MapPackage(SAMPLE.map(), 7, "Sample", Map.of(SAMPLE_FILE, sampleContent));
        service.endpoint(MapListEndpoint.class).offer(sample);
        return sample;
    }

    /** Another process has only the settings to find the service by. */
    private static Config config(String root) {
        return Config.of(OrvikSettings.load().startupHost.replace("startup/", MapListEndpoint.HOST), root);
    }

    private void openManager() {
        Phone.await("a uuid", () -> config("/data/downloads/").isValid());
        manager = new Manager(config("/data/downloads/"), this);
    }

    private ListStatus updateList() {
        listUpdates.clear();
        manager.updateMapList();
        Phone.await("the list", () -> !listUpdates.isEmpty());
        return listUpdates.get(0);
    }

    private void startSampleDownload() {
        openManager();
        updateList();
        manager.resumeDownload(SAMPLE);
    }

    private void await(Code code) {
        Phone.await(code.toString(), () -> codes().contains(code));
    }

    private List<Code> codes() {
        return events.stream().map(JobEvent::code).toList();
    }

    private List<String> rangesAsked() {
        return service.requests(ArchiveEndpoint.PATH)
                .stream()
                .map(request -> String.valueOf(request.header("Range")))
                .toList();
    }

    private static Path data(String path) {
        return Storage.folderOf(Storage.Root.DATA).resolve(path);
    }
}
