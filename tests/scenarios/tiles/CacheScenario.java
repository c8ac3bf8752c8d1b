package scenarios.tiles;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.locks.LockSupport;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.SettingsFile;
import phone.Storage;
import scenarios.MapScenario;
import service.Endpoint;
import service.MapLayer;
import service.MapService;
import service.tiles.TileEndpoint;
import service.tiles.TileQuery;
import service.town.Point;
import service.town.Tile;
import vorlat.vorlatmaps.cache.TileData;
import vorlat.vorlatmaps.cache.TileStorageService;
import vorlat.vorlatorvik.OrvikSettings;

/** The town's tiles on disk, from one life of the engine to the next. */
class CacheScenario extends MapScenario {
    /** A write waits for two more, and is dropped if they never come. */
    private static final int DROPPED_WRITES = 2;
    private static final String LANGUAGE = "en-GB";
    /** Beside the map's own folder on the card, where the storage service looks for it. */
    private static final String NAVIGATOR_DATA = "card/vorlatwayvex/data";
    private static final String NAVIGATOR_RUNS = "navigator-runs";
    /** Time to start a Java VM and browse, on a busy machine. */
    private static final long NAVIGATOR_STARTS_WITHIN_SECONDS = 120;

    @Test
    void theEnginesOwnCacheServesTheNextLife() throws Exception {
        runInAnotherProcess("browse");
        expectServedFrom(Storage.folderOf(Storage.Root.DATA));
    }

    @Test
    void theStorageServicesCacheServesTheNextLife() throws Exception {
        runInAnotherProcess("browseWithStorageService");
        TileStorageService.get().setAvailable(true);
        expectServedFrom(Storage.folderOf(Storage.Root.SHARED).resolve("vorlatmaps/data/shared"));
    }

    /**
     * The sibling navigation application's cache, which the storage service reads, lies in that application's data
     * folder; the navigator's lock on its folder keeps no reader out.
     */
    @Test
    void theNavigatorsCacheServesTheStorageServiceWhileTheNavigatorRuns() throws Exception {
        OtherLife navigator = startInAnotherProcess("browseAsTheNavigatorAndStay");
        try {
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(NAVIGATOR_STARTS_WITHIN_SECONDS);
            while (!Files.exists(Phone.folder().resolve(NAVIGATOR_RUNS))) {
                assertTrue(System.nanoTime() < deadline, "the navigator did not browse");
                LockSupport.parkNanos(TimeUnit.MILLISECONDS.toNanos(20));
            }
            TileStorageService.get().setAvailable(true);
            expectServedFrom(Phone.folder().resolve(NAVIGATOR_DATA));
        } finally {
            navigator.kill();
        }
    }

    /**
     * Each picture is taken once every tile asked for has been answered: both are compared whole, and on a busy machine
     * a reply that is still being made can pass for rest.
     */
    @Test
    void afterAKillAndFurtherDamageTheMapIsRightAgain() throws Exception {
        AtomicInteger answered = countTileAnswers(service);
        OtherLife writer = startInAnotherProcess("browseUntilKilled");
        Path data = Storage.folderOf(Storage.Root.DATA);
        try {
            for (long bytes : new long[] {0, 200_000, 400_000, 600_000})
                Phone.await("a cache above " + bytes + " bytes", () -> sizeOf(data.resolve("cache")) > bytes);
        } finally {
            writer.kill();
        }
        Path damaged = mapCacheIn(data).fileOf(Tile.containing(Point.CENTRE, (int) ZOOM));
        byte[] bytes = Files.readAllBytes(damaged);
        new Random(1).ints(40, 16, bytes.length).forEach(offset -> bytes[offset] ^= 0x55);
        Files.write(damaged, Arrays.copyOf(bytes, bytes.length - 1000));

        openByDay();
        jumpTo(Point.CENTRE, ZOOM);
        awaitTileAnswers(service, answered);
        int[] recovered = pixels();
        view.stopJob();
        clearCache();
        service.forgetRequests();
        answered.set(0);
        openMap();
        awaitTileAnswers(service, answered);
        assertTrue(downloads().size() > 10);
        assertArrayEquals(pixels(), recovered);
    }

    @Test
    void theReportedSizeIsThatOfTheFilesAndClearingEmptiesThem() {
        TileStorageService.get().setAvailable(true);
        openByDay();
        Path cache = Storage.folderOf(Storage.Root.SHARED).resolve("vorlatmaps/data/shared");
        List<Long> sizes = new ArrayList<>();
        map.doCalcCacheSize(sizes::add);
        Phone.settle();
        assertTrue(sizeOf(cache) > 0);
        assertEquals(List.of(sizeOf(cache)), sizes);
        clearCache();
        assertEquals(0, sizeOf(cache));
    }

    @Test
    void theStorageServiceSkipsWhatItCannotUseAndIgnoresCallsAfterShutdown() {
        startApplication();
        TileStorageService.get().setAvailable(true);
        TileStorageService.Storage storage = TileStorageService.get().open(100, "en");
        ByteBuffer blob = ByteBuffer.allocateDirect(3).put(0, new byte[] {1, 2, 3});
        storage.writeTiles(null);
        storage.writeTiles(
                new TileData[] {null, tile(0, null), tile(1, ByteBuffer.allocate(3)), tile(-1, blob), tile(2, blob)});

        TileData[] asked = {tile(0, null), null, tile(1, null), tile(-1, null), tile(2, null)};
        storage.readTiles(asked);
        for (int i : new int[] {0, 2, 3})
            assertEquals(TileData.NOT_FOUND, asked[i].result);
        assertEquals(blob, asked[4].buffer);

        TileStorageService.get().close(storage);
        TileData late = tile(2, null);
        storage.readTiles(new TileData[] {late});
        storage.erase();
        assertNull(late.buffer);
        assertEquals(0, storage.size());
    }

    /** With a service in its own process, or it could not tell when the map has loaded. */
    void browse() {
        try (MapService own = new MapService()) {
            service = own;
            AtomicInteger answered = countTileAnswers(own);
            openByDay();
            // The next life needs them all.
            awaitTileAnswers(own, answered);
        }
    }

    /** The tile requests that the service has answered, as it answers them. */
    private static AtomicInteger countTileAnswers(MapService service) {
        Endpoint tiles = service.endpoint(TileEndpoint.class);
        AtomicInteger answered = new AtomicInteger();
        service.serve(TileEndpoint.PATH, request -> {
            try {
                return tiles.handle(request);
            } finally {
                answered.incrementAndGet();
            }
        });
        return answered;
    }

    /** On a busy machine a reply that is still being made can pass for rest. */
    private static void awaitTileAnswers(MapService service, AtomicInteger answered) {
        Phone.await("every download answered", () -> answered.get() == service.requests(TileEndpoint.PATH).size());
        Phone.settle();
    }

    void browseWithStorageService() {
        TileStorageService.get().setAvailable(true);
        browse();
    }

    void browseAsTheNavigatorAndStay() throws IOException {
        Storage.setFolder(Storage.Root.DATA, NAVIGATOR_DATA);
        browse();
        // The map's last writes wait for more, and this life never ends; stopping the map sends them.
        view.stopJob();
        Phone.settle();
        Files.createFile(Phone.folder().resolve(NAVIGATOR_RUNS));
        while (true)
            LockSupport.park();
    }

    void browseUntilKilled() {
        service = new MapService();
        openByDay();
        for (int step = 0; step < 200; step++)
            jumpTo(Point.towards(137 * step).times(900), ZOOM + step % 2);
    }

    /** The start-up reply comes first, because until then every stored tile counts as outdated. */
    private void openByDay() {
        try (SettingsFile.Claim starting = SettingsFile.pointAt(service.startupHost())) {
            startApplication();
        }
        OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_NEVER);
        Phone.settle();
        openMap();
    }

    private void expectServedFrom(Path root) throws IOException {
        Tile middle = Tile.containing(Point.CENTRE, (int) ZOOM);
        int missing = 0;
        for (int i = 0; i < 9; i++) {
            Tile tile = new Tile(middle.x() - 1 + i % 3, middle.y() - 1 + i / 3, middle.zoom());
            TileQuery query = new TileQuery(tile, MapLayer.MAP, MapLayer.INITIAL_VERSION, 100, LANGUAGE, "");
            byte[] stored = mapCacheIn(root).read(tile);
            if (stored == null)
                missing++;
            else
                assertArrayEquals(service.endpoint(TileEndpoint.class).blobOf(query), stored);
        }
        assertTrue(missing <= DROPPED_WRITES, missing + " tiles are missing");

        openByDay();
        assertTrue(downloads().size() <= DROPPED_WRITES, downloads().toString());
        assertTrue(Arrays.stream(pixels()).distinct().count() > 100, "a picture of the town");
    }

    private static CacheFiles mapCacheIn(Path root) {
        return new CacheFiles(root.resolve("cache/" + LANGUAGE + "/100/" + MapLayer.MAP.id));
    }

    private List<TileQuery> downloads() {
        return service.requests(TileEndpoint.PATH)
                .stream()
                .flatMap(request -> TileEndpoint.tilesOf(request).stream())
                .filter(query -> query.layer() == MapLayer.MAP)
                .toList();
    }

    private void clearCache() {
        int[] calls = {0};
        map.doClearCache(() -> calls[0]++);
        Phone.settle();
        assertEquals(1, calls[0]);
    }

    private int[] pixels() {
        return view.picture().getRGB(0, 0, WIDTH, HEIGHT, null, 0, WIDTH);
    }

    private static TileData tile(int x, ByteBuffer buffer) {
        return new TileData(x, 0, 5, 1, false, TileData.FAILED, buffer);
    }

    private static long sizeOf(Path folder) {
        try (Stream<Path> paths = Files.walk(folder)) {
            return paths.filter(Files::isRegularFile).mapToLong(path -> path.toFile().length()).sum();
        } catch (IOException notThereYet) {
            return 0;
        }
    }
}
