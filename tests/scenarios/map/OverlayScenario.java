package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import desktop.Demo;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.InputStream;
import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import scenarios.MapScenario;
import service.Images;
import service.town.Point;
import service.town.Town;
import service.town.TransitLine;
import vorlat.vorlatmaps.transport.TransportOverlay;
import vorlat.vorlatorvik.BitmapDrawableManager;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.MapView;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.Overlay;
import vorlat.vorlatorvik.WorldPoint;
import vorlat.vorlatorvik.location.LocationManager;
import vorlat.vorlatorvik.location.MyLocationOverlay;

/** What Java draws over the map, and what it gets from the engine to do so. */
class OverlayScenario extends MapScenario {
    private static final int MAGENTA = 0xFF00FF;

    @Test
    void anImageIsDrawnFromTheRenderListUntilItIsDropped() {
        openMap();
        Bitmap bitmap = Bitmap.createBitmap(10, 4, Bitmap.Config.ARGB_8888);
        bitmap.eraseColor(0xFF000000 | MAGENTA);
        long key = map.cache(bitmap);
        assertEquals(-1, map.cache(ByteBuffer.allocateDirect(159), 10, 4, false));
        assertEquals(-1, map.cache(ByteBuffer.allocate(160), 10, 4, false));

        map.draw(key, 0, 0, WIDTH, HEIGHT);
        map.addOverlay(new Overlay() {
            @Override
            public void paint(MapController map) {
                map.draw(key, 50, 50, 150, 70);
                map.drawBearing(key, 250, 190, 350, 210, 90);
            }
        });
        Phone.settle();
        assertEquals(MAGENTA, pixelAt(140, 60));
        assertEquals(MAGENTA, pixelAt(300, 240));
        assertNotEquals(MAGENTA, pixelAt(340, 200));

        map.shutdown(key);
        MapView.doNotifyRepaint();
        Phone.settle();
        assertNotEquals(MAGENTA, pixelAt(140, 60));
    }

    @Test
    void aTouchThatJavaTakesDoesNotMoveTheMap() {
        openMap();
        List<String> heard = new ArrayList<>();
        map.addListener(new MapListener() {
            @Override
            public void onHideBalloon() {
                heard.add("hide");
            }
        });
        map.addOverlay(new Overlay() {
            @Override
            public boolean onDown(float x, float y) {
                return x < 200;
            }

            @Override
            public boolean onScroll(float dx, float dy, float x, float y) {
                return x + dx <= 200 && (x > 100 || heard.add("from " + x));
            }

            @Override
            public boolean onSingleTapUp(float x, float y) {
                return heard.add("tap " + x + " " + y);
            }

            @Override
            public boolean onLongPress(float x, float y) {
                return heard.add("long");
            }
        });
        WorldPoint start = MapModel.position();

        fingers.tap(100, 300);
        fingers.longTap(100, 300);
        fingers.tap(300, 300);
        fingers.drag(100, 300, 190, 300);
        Phone.settle();
        assertEquals(List.of("tap 100.0 300.0", "long", "hide", "from 100.0"), heard.subList(0, 4));
        assertEquals(start, MapModel.position());

        fingers.drag(300, 300, 390, 300);
        Phone.settle();
        assertTrue(MapModel.position().x() < start.x());
    }

    @Test
    void visibleStopsComeBackByTheirHashes() {
        TransitLine bus = Town.get().bus();
        TransitLine.Stop stop = bus.stops().get(1);
        openMap();
        jumpTo(stop.position(), 16);

        int[] hashes = TransportOverlay.getVisibleTransportStationsNative();
        assertArrayEquals(Arrays.stream(hashes).sorted().toArray(), hashes);
        TransportOverlay.Station station = TransportOverlay.stationsWith(hashes)
                                                   .stream()
                                                   .filter(found -> found.id().equals(stop.id()))
                                                   .findFirst()
                                                   .orElseThrow();
        assertEquals(stop.name(), station.name());
        assertEquals(List.of(bus.name()), station.lines().get(0).names());
        assertEquals(0, Demo.placeOf(station.position()).distanceTo(stop.position()), 5);
        assertEquals(stop.id().chars().reduce(0, (h, c) -> h ^ c + 0x9E3779B9 + (h << 6) + (h >>> 2)), station.hash());
        assertEquals(List.of(station), TransportOverlay.stationsWith(12345, station.hash(), -1));
    }

    @Test
    void fixesReachTheFirstListenerUntilItStops() {
        openMap();
        List<LocationManager.Fix> fixes = new ArrayList<>();
        LocationManager manager = new LocationManager(fixes::add);
        manager.doStart();
        new LocationManager(fix -> fixes.add(null)).doStart();
        Point place = new Point(100, 100);
        Demo.reportFix(place, 10, 90);
        Phone.runPending();
        assertEquals(List.of(LocationManager.lastFix()), fixes);
        assertEquals(place.lat(), fixes.get(0).latitude(), 1e-4);
        assertEquals(Clock.now() / 1e9, fixes.get(0).time(), 60);
        assertEquals(2, LocationManager.getPrecision());

        manager.doStop();
        Demo.reportFix(place, 10, 90);
        Phone.settle();
        assertEquals(1, fixes.size());
    }

    @Test
    void theEngineDrawsTheArrowOnceTheMapTurnsWithTheUser() {
        openMap();
        MyLocationOverlay.cacheDirectionBitmap(ByteBuffer.allocateDirect(8), 64, 64, 64, 64);
        MyLocationOverlay.cacheDirectionBitmap(ByteBuffer.allocateDirect(8), -1, 0, 64, 64);
        Point place = new Point(100, 100);
        Demo.reportFix(place, 10, 90);
        Phone.settle();
        map.findMe();
        Phone.settle();
        var shown = map.toScreen(Demo.worldOf(place));
        assertEquals(MyLocationOverlay.ARROW_COLOUR & 0xFFFFFF, pixelAt(shown.x, shown.y));
    }

    @Test
    void storedSettingsTakeEffectAndSurviveARestart() throws Exception {
        runInAnotherProcess("storeSettings");
        startApplication();
        OrvikSettings settings = OrvikSettings.load();
        assertEquals(List.of(-7, true, false), List.of(settings.ownNumber, settings.thinRoute, settings.jamsVisible));
        openMap();
        assertFalse(map.isJamsVisible());

        service.forgetRequests();
        OrvikSettings.change(changed -> changed.jamsVisible = true);
        assertTrue(map.isJamsVisible());
        Phone.await("a request for jams",
                () -> service.requests().stream().anyMatch(request -> request.path().contains("jams")));
    }

    void storeSettings() {
        Phone.start();
        OrvikSettings.change(settings -> {
            settings.ownNumber = -7;
            settings.thinRoute = true;
            settings.jamsVisible = false;
        });
        Runtime.getRuntime().halt(0);
    }

    @Test
    void onlyWholeRgbaPicturesLoadAsBitmaps() {
        Phone.start();
        BufferedImage picture = new BufferedImage(2, 1, BufferedImage.TYPE_INT_ARGB);
        picture.setRGB(0, 0, 2, 1, new int[] {0x40010203, 0x7F0A0B0C}, 0, 2);
        byte[] png = Images.png(picture);

        BitmapDrawableManager.Pixels pixels = BitmapDrawableManager.decode(new ByteArrayInputStream(png) {
            @Override
            public synchronized int read(byte[] bytes, int offset, int length) {
                return super.read(bytes, offset, Math.min(length, 3));
            }
        });
        assertEquals(List.of(2, 1), List.of(pixels.width(), pixels.height()));
        assertArrayEquals(new byte[] {1, 2, 3, 0x40, 10, 11, 12, 0x7F}, pixels.rgba());

        InputStream throwing = new ByteArrayInputStream(png) {
            @Override
            public synchronized int read(byte[] bytes, int offset, int length) {
                throw new IllegalStateException("thrown on purpose");
            }
        };
        InputStream boasting = new ByteArrayInputStream(png) {
            @Override
            public synchronized int read(byte[] bytes, int offset, int length) {
                return length + 1;
            }
        };
        byte[] opaque = Images.png(new BufferedImage(2, 1, BufferedImage.TYPE_INT_RGB));
        for (InputStream bad : new InputStream[] {
                     throwing, boasting, null, new ByteArrayInputStream(png, 0, 40), new ByteArrayInputStream(opaque)})
            assertNull(BitmapDrawableManager.decode(bad));
    }
}
