package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import desktop.Demo;
import java.time.Duration;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Diagnostics;
import phone.Phone;
import phone.Storage;
import service.Fault;
import service.Stall;
import service.tiles.TileEndpoint;
import service.town.Point;
import vorlat.core.CoreApplication;
import vorlat.core.Events;
import vorlat.vorlatmaps.MapActivity;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.Overlay;

/** Whatever the phone does to the map, it ends up showing the right picture. */
final class DisruptionsScenario extends CodedMapScenario {
    private int placesVisited;

    @Test
    void aLostContextIsRebuiltFromMemory() {
        openMap();
        int[] before = pixels();
        service.forgetRequests();
        view.loseContext();
        Phone.settle();
        assertArrayEquals(before, pixels());
        assertEquals(List.of(), requestedTiles());
    }

    @Test
    void afterAMemoryWarningTheTilesComeBackFromDisk() {
        openMap();
        service.forgetRequests();
        Events.post(Events.MEMORY_WARNING);
        Phone.settle();
        assertShowsTilesOf(15);
        assertEquals(List.of(), requestedTiles());
    }

    @Test
    void aResizedViewKeepsItsPositionInTheMiddleOfWhatAPanelLeavesFree() {
        openMap();
        map.onBottomViewAppead(200, true);
        view.resize(800, 500);
        Phone.settle();
        assertDrawnAt(400, 150, MapModel.position(), 1);
        assertShowsTilesOf(15);
    }

    @Test
    void eachDisruptionIsSurvivedWhileTilesAreDownloading() {
        openMap();
        List<Runnable> disruptions = List.of(view::loseContext,
                () -> Events.post(Events.MEMORY_WARNING), Storage::ejectShared, Storage::insertShared, () -> {
                    view.pause();
                    Phone.runPending();
                    view.resume();
                });
        disruptions.forEach(this::disruptDownloads);
    }

    @Test
    void restartsDuringDownloadsLeaveNothingBehind() {
        openMap();
        disruptDownloads(this::restartJob);
        int references = Diagnostics.globalReferenceCount();
        for (int round = 0; round < 5; round++)
            disruptDownloads(this::restartJob);
        assertEquals(references, Diagnostics.globalReferenceCount());
    }

    @Test
    void theApplicationMayCloseTheMapFromItsCallbacks() {
        MapListener closer = new MapListener() {
            @Override
            public void onMapEvent(int event, float x, float y) {
                view.stopJob();
            }
        };
        map.addListener(closer);
        assertClosesTheMap(() -> fingers.drag(100, 100, 300, 300));
        assertClosesTheMap(() -> map.setPositionAnimationTo(5000, 5000));
        assertClosesTheMap(() -> map.setPositionNoAnimationTo(Point.CENTRE.worldX(), Point.CENTRE.worldY(), ZOOM));
        map.removeListener(closer);

        map.addOverlay(new Overlay() {
            @Override
            public boolean onDown(float x, float y) {
                view.stopJob();
                return false;
            }
        });
        assertClosesTheMap(() -> fingers.tap(100, 100));

        Overlay painter = new Overlay() {
            @Override
            public void paint(MapController map) {
                view.stopJob();
            }
        };
        Demo.reportFix(Point.CENTRE, 5, 90);
        assertClosesTheMap(() -> map.addOverlay(painter));
        map.removeOverlay(painter);
        openMap();
        assertShowsTilesOf(15);
    }

    private void assertClosesTheMap(Runnable action) {
        openMap();
        action.run();
        Phone.advance(Duration.ofSeconds(1));
        assertFalse(view.isShowing(CoreApplication.MAP_JOB));
    }

    private void restartJob() {
        view.stopJob();
        MapActivity.open(view, map);
    }

    private void disruptDownloads(Runnable disruption) {
        Stall stall = service.script(TileEndpoint.PATH, Fault.stallAfter(100));
        jumpTo(new Point(5000 * ++placesVisited, 0), ZOOM);
        Phone.await("a download", () -> stall.waiting() > 0);
        disruption.run();
        Phone.runPending();
        stall.release();
        service.clearFaults(TileEndpoint.PATH);
        Phone.settle();
        assertShowsTilesOf(15);
    }

    private int[] pixels() {
        return view.picture().getRGB(0, 0, WIDTH, HEIGHT, null, 0, WIDTH);
    }
}
