package scenarios.offline;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.EnumMap;
import java.util.HashMap;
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
import service.SlowHeadServer;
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
    private static final int SMALL_FILES = 500;
    private static final String FROZEN_MARK = "frozen";
    private static final int STALL_AT = 1_500_000;
    private static final int BLOCK_BYTES = 256 * 1024;

    private final byte[] sampleContent = new byte[2_000_000];
    private final Map<String, byte[]> sampleFiles = new HashMap<>();
    private final List<JobEvent> events = new ArrayList<>();
    private final List<ListStatus> listUpdates = new ArrayList<>();
    private Manager manager;
    private final Map<Code, Runnable> reactions = new EnumMap<>(Code.class);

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
        JobEvent unpacked = events.stream()
                                    .filter(event -> event.code() == Code.EXTRACTION_PROGRESS)
                                    .reduce((earlier, later) -> later)
                                    .orElseThrow();
        assertEquals(town.datasources().get(0).size(), unpacked.total(), "the list's size");
        assertEquals(unpacked.total(), unpacked.done(), "what the archive's entries hold");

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

    /**
     * The manager's calls concern jobs, and an installed map has none: erasing it does nothing, and resuming it
     * downloads it again. Forgetting it and clearing the open map's cache deletes it, as the Java contract has it.
     */
    @Test
    void anInstalledMapIsDeletedByForgettingItAndClearingTheOpenMapsCache() throws IOException {
        offerSample();
        startApplication();
        startSampleDownload();
        await(Code.JOB_ERASED);
        events.clear();
        manager.erase(SAMPLE);
        Phone.settle();
        assertEquals(List.of(), codes());
        service.forgetRequests();
        manager.resumeDownload(SAMPLE);
        await(Code.JOB_ERASED);
        assertEquals(List.of("null"), rangesAsked());
        assertInstallation();

        manager.forgetInstalledMaps();
        assertEquals(List.of(), manager.installedMaps());
        clearCache();
        assertTrue(Files.exists(data("cache/en-GB/100/2/0")), "no map, no clearing");
        openMap();
        clearCache();
        for (int i = 0; i < SMALL_FILES; i++)
            assertFalse(Files.exists(data("cache/en-GB/100/2/" + i)), "2/" + i);
    }

    private void clearCache() {
        boolean[] cleared = {false};
        map.doClearCache(() -> cleared[0] = true);
        Phone.await("the cache cleared", () -> cleared[0]);
    }

    /** Each attempt is given up when its reply's head has not come whole in the request's timeout of 30 s. */
    @Test
    void aListWhoseHeadTricklesIsReportedFailedAfterSixAttempts() throws IOException {
        Clock.stop();
        startApplication();
        Phone.await("a uuid", () -> config("/data/downloads/").isValid());
        try (SlowHeadServer slow = new SlowHeadServer(500)) {
            manager = new Manager(Config.of(slow.url().replace("slow", ""), "/data/downloads/"), this);
            manager.updateMapList();
            for (int seconds = 0; seconds < 300 && listUpdates.isEmpty(); seconds++) {
                Phone.advance(Duration.ofSeconds(1));
                Phone.settle();
            }
            assertEquals(List.of(ListStatus.FAILED), listUpdates);
            assertEquals(6, slow.connections());
            Phone.await("the connections closed", () -> slow.openConnections() == 0);
        }
    }

    @Test
    void aKilledDownloadGoesOnFromItsBytesInTheNextProcess() throws Exception {
        offerSample();
        service.script(ArchiveEndpoint.PATH, 1, Fault.stallAfter(STALL_AT));
        Path archive = data("downloads/en-GB/100/12_1_7/12_1.zip");
        OtherLife earlier = startInAnotherProcess("downloadUntilKilled");
        Phone.await("most of the archive", () -> archive.toFile().length() > STALL_AT - BLOCK_BYTES);
        earlier.kill();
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

    /** Its workers, which have downloaded and extracted, end with the engine, and the Java VM exits by itself. */
    @Test
    void aLifeThatInstallsAndShutsDownWithoutClosingTheManagerExits() throws Exception {
        offerSample();
        OtherLife forgetful = startInAnotherProcess("installAndShutDownWithTheManagerOpen");
        Phone.await("the end of the life that left the manager open", forgetful::hasEnded);
        assertEquals(0, forgetful.waitFor());
    }

    void installAndShutDownWithTheManagerOpen() throws IOException {
        startApplication();
        startSampleDownload();
        assertInstallation();
        view.close();
        // What follows the method only shuts the engine down.
        manager = null;
    }

    @Test
    void aDownloadKilledWhilePausedWaitsToBeResumed() throws Exception {
        service.script(ArchiveEndpoint.PATH, 1, Fault.stallAfter(STALL_AT));
        Job job = jobAfterKilling("freezeWhilePaused");
        assertEquals(Job.Stage.DOWNLOAD_PAUSED, job.stage());
        manager.resumeDownload(SAMPLE);
        assertInstallation();
        assertEquals(List.of("null", "bytes=" + job.done() + "-"), rangesAsked());
    }

    @Test
    void aKilledExtractionGoesOnByItself() throws Exception {
        assertEquals(Job.Stage.EXTRACTING, jobAfterKilling("freezeWhileExtracting").stage());
        assertInstallation();
        assertEquals(1, rangesAsked().size());
    }

    @Test
    void aJobKilledOnceExtractedWaitsToBeApplied() throws Exception {
        assertEquals(Job.Stage.EXTRACTED, jobAfterKilling("freezeOnceExtracted").stage());
        manager.apply(SAMPLE);
        assertInstallation();
    }

    @Test
    void aKilledApplicationIsCompletedAndRecordsEveryFile() throws Exception {
        assertEquals(Job.Stage.EXTRACTED, jobAfterKilling("freezeWhileApplying").stage());
        assertEquals(List.of(), manager.installedMaps());
        manager.apply(SAMPLE);
        assertInstallation();
    }

    void freezeWhilePaused() {
        reactions.put(Code.DOWNLOAD_PROGRESS, () -> manager.pauseDownload(SAMPLE));
        reactions.put(Code.DOWNLOAD_PAUSED, OfflineScenario::freeze);
        downloadUntilKilled();
    }

    void freezeWhileExtracting() {
        reactions.put(Code.EXTRACTION_PROGRESS, OfflineScenario::freeze);
        downloadUntilKilled();
    }

    void freezeOnceExtracted() {
        reactions.put(Code.EXTRACTION_FINISHED, OfflineScenario::freeze);
        downloadUntilKilled();
    }

    void freezeWhileApplying() {
        reactions.put(Code.EXTRACTION_FINISHED, () -> {
            manager.apply(SAMPLE);
            while (!Files.exists(data("cache/en-GB/100/2")))
                Thread.yield();
            freeze();
        });
        downloadUntilKilled();
    }

    @Test
    void aUsersArchiveIsPausedResumedAndInstalledAndANewerOneErased() throws IOException {
        Path inbox = Files.createDirectories(Storage.folderOf(Storage.Root.REMOVABLE).resolve("import"));
        Files.write(inbox.resolve("sample.zip"), offerSample().archive());
        startApplication();
        openManager();
        reactions.put(Code.EXTRACTION_RUNNING, () -> manager.pauseExtraction(SAMPLE));
        manager.importUserArchives();
        await(Code.EXTRACTION_PAUSED);
        assertEquals(Job.Stage.EXTRACTION_PAUSED, manager.activeJobs().get(0).stage());
        manager.resumeExtraction(SAMPLE);
        assertInstallation();
        assertEquals("Sample", manager.availableMaps().get(0).title());

        events.clear();
        Files.write(inbox.resolve("newer.zip"), new MapPackage(SAMPLE.map(), 8, "Newer", sampleFiles).archive());
        reactions.put(Code.EXTRACTION_RUNNING, manager::pauseAll);
        manager.importUserArchives();
        await(Code.EXTRACTION_PAUSED);
        manager.erase(SAMPLE);
        assertEquals(List.of(Code.EXTRACTION_RUNNING, Code.EXTRACTION_PAUSED, Code.JOB_ERASED), codes());
        assertFalse(Files.exists(data("downloads/en-GB/100/12_1_8")));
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
        reactions.put(Code.DOWNLOAD_FINISHED, () -> manager.close());
        startSampleDownload();
        await(Code.DOWNLOAD_FINISHED);
        Phone.settle();
        assertFalse(codes().contains(Code.EXTRACTION_RUNNING));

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
        if (reactions.containsKey(event.code()))
            reactions.remove(event.code()).run();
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
        sampleFiles.put(SAMPLE_FILE, sampleContent);
        for (int i = 0; i < SMALL_FILES; i++)
            sampleFiles.put("2/" + i, new byte[] {(byte) i});
        MapPackage sample = new MapPackage(SAMPLE.map(), 7, "Sample", sampleFiles);
        service.endpoint(MapListEndpoint.class).offer(sample);
        return sample;
    }

    /** Holds the main thread, so that the job stays in its stage, and tells the process that is to kill this one. */
    private static void freeze() {
        try {
            Files.createFile(Phone.folder().resolve(FROZEN_MARK));
        } catch (IOException failure) {
            throw new UncheckedIOException(failure);
        }
        ProcessHandle.current().parent().orElseThrow().onExit().join();
    }

    private Job jobAfterKilling(String method) throws IOException, InterruptedException {
        offerSample();
        OtherLife earlier = startInAnotherProcess(method);
        try {
            Phone.await("the other process", () -> Files.exists(Phone.folder().resolve(FROZEN_MARK)));
        } finally {
            earlier.kill();
        }
        startApplication();
        openManager();
        return manager.activeJobs().get(0);
    }

    private void assertInstallation() throws IOException {
        await(Code.JOB_ERASED);
        assertEquals("Sample", manager.installedMaps().get(0).title());
        String record = Files.readString(data("downloads/en-GB/100/12_1.version"), StandardCharsets.ISO_8859_1);
        for (Map.Entry<String, byte[]> file : sampleFiles.entrySet()) {
            assertArrayEquals(file.getValue(), Files.readAllBytes(data("cache/en-GB/100/" + file.getKey())));
            assertTrue(record.contains((char) file.getKey().length() + "\0\0\0" + file.getKey()), file.getKey());
        }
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
