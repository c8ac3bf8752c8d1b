package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import phone.Diagnostics;
import phone.Phone;
import scenarios.MapScenario;
import service.Parameters;
import service.StartupEndpoint;
import service.tiles.TileEndpoint;
import service.town.Point;
import service.town.Tile;
import vorlat.core.CoreApplication;
import vorlat.core.HttpEngine;
import vorlat.core.RecordWriter;
import vorlat.vorlatmaps.MapActivity;
import vorlat.vorlatmaps.transport.TransportOverlay;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.MapLayer;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.MapView;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.WorldPoint;
import vorlat.vorlatorvik.location.LocationManager;
import vorlat.vorlatorvik.location.MyLocationOverlay;

/** The Java map controller: its life, its callbacks, and the exports that steer and question the map. */
class ControllerScenario extends MapScenario {
    private static final class Journal implements MapListener {
        private final List<String> entries = new ArrayList<>();

        Journal(MapController map) {
            map.addListener(this);
        }

        String take() {
            String text = String.join(" ", entries);
            entries.clear();
            return text;
        }

        @Override
        public void onViewInited() {
            entries.add("inited");
        }

        @Override
        public void onViewShutdown() {
            entries.add("shutdown");
        }

        @Override
        public void onStartupReady(byte[] reply) {
            boolean whole = new String(reply, StandardCharsets.UTF_8).endsWith("></startup>\0");
            entries.add(whole ? "startup" : "damaged");
        }

        @Override
        public void onMapEvent(int event, float x, float y) {
            entries.add("event" + event);
        }
    }

    @Test
    void eachEventReachesTheLatestJavaObjectOnce() {
        Journal first = new Journal(map);
        openMap();
        assertEquals(Demo.worldOf(Point.CENTRE), MapModel.position());
        fingers.drag(100, 100, 200, 200);
        Phone.settle();
        assertEquals("inited startup event1 event3", first.take());

        MapController successor = new MapController(new WorldPoint(0, 0), 0);
        Journal second = new Journal(successor);
        successor.nativeInit();
        view.stopJob();
        view.startJob(CoreApplication.MAP_JOB);
        fetchStartupAgain();
        fingers.drag(100, 100, 200, 200);
        Phone.settle();
        view.stopJob();
        assertEquals("shutdown inited startup event1 event3 shutdown", second.take());

        view.startJob(CoreApplication.MAP_JOB);
        fingers.drag(100, 100, 200, 200);
        fetchStartupAgain();
        assertEquals("", first.take() + second.take(), "both calls of nativeInit are used up");
    }

    @Test
    void aSecondObjectTakesOverAControllerThatStillWaitsForItsView() {
        startApplication();
        MapController forerunner = new MapController(new WorldPoint(0, 0), 0);
        Journal first = new Journal(forerunner);
        Journal second = new Journal(map);
        forerunner.nativeInit();
        openMap();
        assertEquals(Demo.worldOf(Point.CENTRE), MapModel.position());
        assertEquals("inited startup", first.take() + second.take());

        view.stopJob();
        List<LocationManager.Fix> fixes = new ArrayList<>();
        new LocationManager(fixes::add).doStart();
        view.startJob(CoreApplication.MAP_JOB);
        Demo.reportFix(Point.CENTRE, 5, 90);
        Phone.runPending();
        assertEquals(1, fixes.size(), "a listener that came between two views starts with the second");
    }

    @Test
    void aMapRestartedFromACallbackIsAnnouncedOnce() {
        openMap();
        Journal journal = new Journal(map);
        map.addListener(new MapListener() {
            @Override
            public void onMapEvent(int event, float x, float y) {
                map.removeListener(this);
                view.stopJob();
                MapActivity.open(view, map);
            }
        });
        map.doZoomIn();
        assertEquals("event7 shutdown inited", journal.take());
    }

    @Test
    void aNewStartupHostIsAskedAtOnceUnlessTheApplicationIsPaused() {
        openMap();
        service.forgetRequests();
        OrvikSettings.change(
                settings -> settings.startupHost = service.startupHost().replace("127.0.0.1", "localhost"));
        awaitRequests(StartupEndpoint.PATH, 1);

        view.pause();
        Phone.settle();
        service.forgetRequests();
        OrvikSettings.change(settings -> settings.startupHost = service.startupHost());
        Phone.settle();
        assertEquals(List.of(), service.requests(StartupEndpoint.PATH));
    }

    @Test
    void callbacksMayThrowOrCloseTheMapAndLeaveNoReferenceBehind() {
        map.addListener(new MapListener() {
            @Override
            public void onViewInited() {
                new LocationManager(fix -> {}).doStart();
                throw new IllegalStateException("thrown on purpose");
            }

            @Override
            public void onMapEvent(int event, float x, float y) {
                view.stopJob();
            }
        });
        Runnable life = () -> {
            openMap();
            fingers.drag(100, 100, 200, 200);
            Demo.reportFix(Point.CENTRE, 5, 90);
            Phone.settle();
            assertFalse(view.isShowing(CoreApplication.MAP_JOB));
        };
        life.run();
        life.run();
        int references = referencesAtRest();
        for (int i = 0; i < 5; i++)
            life.run();
        assertEquals(references, referencesAtRest());
    }

    @Test
    void withoutAMapEveryExportGivesItsFallback() {
        startApplication();
        List.<Runnable>of(map::setNorth, map::findMe, map::doZoomIn, map::doZoomOut, map::onBottomViewDisappear,
                    map::doNotScrollToMyLocationAtStart, MapView::doNotifyRepaint, MyLocationOverlay::installArrow)
                .forEach(Runnable::run);
        map.doZoomIn(1, 2);
        map.doZoomOut(1, 2);
        map.setZoomCurrent(3);
        map.setPositionAnimationTo(1, 2);
        map.setPositionAnimationTo(1, 2, 3);
        map.setPositionNoAnimationTo(1, 2);
        map.setPositionNoAnimationTo(1, 2, 3);
        map.showRegion(1, 2, 3, 4);
        map.doSetEnabled(false);
        map.setAutoScroll(false);
        map.onBottomViewAppead(100, true);
        map.draw(0, 0, 0, 9, 9);
        map.shutdown(0);
        map.doSetExtraStartupParams(null);
        map.getScreenPoint(1, 2, null);
        new LocationManager(fix -> {}).doStart();

        int[] position = new int[3];
        MapModel.doGetPosition(position);
        assertArrayEquals(new int[] {1298174976, 673241792, 15}, position);
        MapModel.doGetPosition(new int[1]);
        assertEquals(15, map.getZoomCurrent());
        assertEquals(0, map.getBearing());
        assertEquals(new MapModel.Bounds(0, 0, 0, 0), MapModel.bounds(true));
        assertNull(map.getVoiceASR());
        assertEquals(-1, map.cache(ByteBuffer.allocateDirect(4), 1, 1, false));
        assertFalse(MapActivity.checkStreetViewPossibility(1, 2));
        assertEquals(0, TransportOverlay.getVisibleTransportStationsNative().length);
        assertNull(TransportOverlay.getTransportStationsByIdentifierNative(null));
        assertEquals(new LocationManager.Fix(0, 0, -1, -1, -1, -1, 0, 0), LocationManager.lastFix());
        assertEquals(0, LocationManager.getPrecision());
        assertEquals(0, cacheSize());
    }

    @Test
    void positionBoundsConversionsAndRequestedTilesAgree() {
        openMap();
        WorldPoint target = Demo.worldOf(new Point(600, -400));
        map.setPositionAnimationTo(target.x(), target.y());
        assertViewIsAround(target, 15);
        map.setPositionAnimationTo(target.x(), target.y(), 13);
        assertViewIsAround(target, 13);
        map.doZoomIn();
        assertViewIsAround(target, 14);
        map.setZoomCurrent(16);
        MapModel.Bounds atOnce = MapModel.bounds(false);
        assertViewIsAround(target, 16);
        assertEquals(MapModel.bounds(false), atOnce);
        map.doZoomOut();
        assertViewIsAround(target, 15);
        map.doZoomOut(target.x(), target.y());
        Phone.settle();

        WorldPoint pinned = map.toWorld(100, 500);
        int[] atNextZoom = new int[2];
        map.get23PointZoom(100, 500, atNextZoom, 15);
        assertEquals((pinned.x() + (double) target.x()) / 2, atNextZoom[0], 256);
        map.doZoomIn(pinned.x(), pinned.y());
        Phone.settle();
        assertEquals(15, map.getZoomCurrent());
        assertEquals(0, map.toScreen(pinned).distance(100, 500), 2);

        int half = 1 << 18;
        map.showRegion(target.x() - half, target.x() + half, target.y() - half, target.y() + half);
        Phone.settle();
        MapModel.Bounds shown = MapModel.bounds(false);
        assertEquals(target, MapModel.position());
        assertTrue(shown.maxX() > target.x() + half && shown.maxX() < target.x() + 5 * half);

        map.onBottomViewAppead(200, true);
        Phone.settle();
        assertEquals((HEIGHT - 200) / 2.0, map.toScreen(target).y, 1);
        map.onBottomViewDisappear();
        map.doSetEnabled(false);
        fingers.drag(100, 100, 200, 200);
        Phone.settle();
        assertEquals(0, map.toScreen(target).distance(WIDTH / 2.0, HEIGHT / 2.0), 1);
    }

    @Test
    void overlappingCacheCallsAreEachAnsweredOnce() {
        openMap();
        for (int step = 1; step <= 4; step++)
            jumpTo(new Point(300 * step - 800, 0), 16);
        long browsed = cacheSize();
        assertNotEquals(0, browsed);

        List<String> answers = new ArrayList<>();
        map.doClearCache(() -> answers.add("first"));
        map.doClearCache(() -> answers.add("second"));
        map.doCalcCacheSize(bytes -> answers.add("size"));
        map.doClearCache(null);
        Phone.settle();
        assertEquals(List.of("first", "second", "size"), answers);
        assertTrue(cacheSize() < browsed);
    }

    @Test
    void layersMetadataAndExtraParametersCross() {
        openMap();
        assertEquals(List.of(1, 2, 3, 4), map.layers().stream().map(MapLayer::id).toList());
        assertEquals("vorlat", map.getVoiceASR());
        assertTrue(MapActivity.checkStreetViewPossibility(Point.CENTRE.worldX(), Point.CENTRE.worldY()));

        map.setExtraStartupParams(Map.of("mark", "a \uD83D\uDDFA"));
        assertEquals("a \uD83D\uDDFA", fetchStartupAgain().text("mark"));
        map.doSetExtraStartupParams(new RecordWriter()
                                            .writeInt(3)
                                            .writeString("kept")
                                            .writeString("1")
                                            .writeString("cut")
                                            .writeInt(99)
                                            .toBuffer());
        Parameters sent = fetchStartupAgain();
        assertEquals("1", sent.text("kept"));
        assertFalse(sent.has("cut"));
    }

    private void assertViewIsAround(WorldPoint centre, int zoom) {
        Phone.settle();
        assertEquals(centre, MapModel.position());
        assertEquals(zoom, map.getZoomCurrent());

        double unitsPerPixel = Math.scalb(1.0, 30 - zoom) / 128;
        MapModel.Bounds bounds = MapModel.bounds(false);
        assertEquals(centre.x() - WIDTH / 2 * unitsPerPixel, bounds.minX(), unitsPerPixel);
        assertEquals(centre.y() + HEIGHT / 2 * unitsPerPixel, bounds.maxY(), unitsPerPixel);
        assertEquals(centre.x() + WIDTH * unitsPerPixel, MapModel.bounds(true).maxX(), 2 * unitsPerPixel);
        assertEquals(0, map.toScreen(map.toWorld(30, 50)).distance(30, 50), 1);

        Tile corner = new Tile(bounds.minX() >> 30 - zoom, bounds.maxY() >> 30 - zoom, zoom);
        assertTrue(service.requests(TileEndpoint.PATH)
                           .stream()
                           .flatMap(request -> TileEndpoint.tilesOf(request).stream())
                           .anyMatch(query -> query.tile().equals(corner)));
    }

    private Parameters fetchStartupAgain() {
        service.forgetRequests();
        view.pause();
        view.resume();
        Phone.settle();
        return awaitRequests(StartupEndpoint.PATH, 1).get(0).query();
    }

    /** An exchange on its way holds references of its own, which a settled looper does not see. */
    private static int referencesAtRest() {
        Phone.await("every exchange ended", () -> HttpEngine.transfersRunning() == 0);
        Phone.settle();
        return Diagnostics.globalReferenceCount();
    }

    private long cacheSize() {
        List<Long> sizes = new ArrayList<>();
        map.doCalcCacheSize(sizes::add);
        Phone.await("the cache's size", () -> !sizes.isEmpty());
        return sizes.get(0);
    }
}
