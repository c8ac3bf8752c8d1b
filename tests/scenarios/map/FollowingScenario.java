package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertEquals;

import desktop.Demo;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import phone.Gps;
import phone.Phone;
import phone.Sensors;
import service.town.Point;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.WorldPoint;
import vorlat.vorlatorvik.location.LocationManager;

/** The camera and the user's position. */
final class FollowingScenario extends CodedMapScenario {
    private static final Point START = new Point(3000, 1000);
    private static final double EAST = 90;
    private static final double METRES_PER_SECOND = 15;
    private static final double TOLERANCE_PX = 3;

    private final List<String> events = new ArrayList<>();
    private Point user = START;

    @BeforeEach
    void openAndListen() {
        openMap();
        map.addListener(new MapListener() {
            @Override
            public void onCenterStateChanged(boolean centered) {
                events.add(centered ? "centered" : "left");
            }

            @Override
            public void onRotateModeChanged(int mode) {
                events.add("mode " + mode);
            }
        });
    }

    @Test
    void theFirstFixBringsTheMapToTheUserAndLaterOnesKeepThemInPlace() {
        stand();
        assertUserAt(WIDTH / 2, HEIGHT / 2);
        assertEquals(List.of("centered"), events);
        driveEast(20);
        assertUserAt(WIDTH / 2, HEIGHT / 2);

        fingers.drag(200, 200, 100, 300);
        driveEast(20);
        assertUserAt(WIDTH / 2 - 100, HEIGHT / 2 + 100);
        assertEquals(List.of("centered", "left"), events);
        assertShowsTilesOf(15);
    }

    @Test
    void aTouchBeforeTheFirstFixKeepsTheMapWhereItIsUntilAsked() {
        WorldPoint opened = MapModel.position();
        fingers.tap(100, 100);
        stand();
        driveEast(3);
        assertEquals(opened, MapModel.position());

        findMe();
        assertUserAt(WIDTH / 2, HEIGHT / 2);
    }

    @Test
    void theApplicationMayKeepTheMapFromFlyingToTheUserAndFromFollowingThem() {
        WorldPoint opened = MapModel.position();
        map.doNotScrollToMyLocationAtStart();
        stand();
        assertEquals(opened, MapModel.position());

        findMe();
        WorldPoint found = MapModel.position();
        map.setAutoScroll(false);
        driveEast(5);
        assertEquals(found, MapModel.position());
    }

    @Test
    void theMapTurnsByTheCompassThenByTheCourseAndThenBackToNorth() {
        stand();
        findMe();
        Sensors.COMPASS.publish(200f);
        Phone.settle();
        assertEquals(200, map.getBearing());
        assertUserAt(WIDTH / 2, HEIGHT / 2);

        driveEast(15);
        assertEquals(EAST, map.getBearing(), 1);
        assertUserAt(WIDTH / 2, HEIGHT * 5 / 6);
        assertEquals(0, Sensors.COMPASS.listenerCount());

        findMe();
        assertEquals(0, map.getBearing());
        assertUserAt(WIDTH / 2, HEIGHT / 2);
        assertEquals(List.of("mode 1", "mode 2", "mode 0", "mode 0"),
                events.stream().filter(event -> event.startsWith("mode")).toList());
    }

    @Test
    void aTurningMapReturnsToTheUserThreeSecondsAfterTheLastTouch() {
        stand();
        findMe();
        fingers.drag(200, 200, 300, 200);
        Phone.advance(Duration.ofSeconds(2));
        fingers.tap(50, 50);
        Phone.advance(Duration.ofSeconds(2));
        assertUserAt(WIDTH / 2 + 100, HEIGHT / 2);

        Phone.advance(Duration.ofSeconds(2));
        assertUserAt(WIDTH / 2, HEIGHT / 2);
    }

    private void findMe() {
        map.findMe();
        Phone.settle();
    }

    private void stand() {
        Gps.reportAvailable(true);
        Demo.reportFix(user, 0, Gps.ABSENT);
        Phone.settle();
    }

    private void driveEast(int seconds) {
        for (int second = 0; second < seconds; second++) {
            Phone.advance(Duration.ofSeconds(1));
            user = user.plus(Point.towards(EAST).times(METRES_PER_SECOND));
            Demo.reportFix(user, METRES_PER_SECOND, EAST);
        }
        Phone.settle();
    }

    /** The user is where the engine believes them to be, which its smoothing makes differ from the last fix. */
    private void assertUserAt(int x, int y) {
        LocationManager.Fix fix = LocationManager.lastFix();
        assertDrawnAt(x, y, Demo.worldOf(Point.ofLatLon(fix.latitude(), fix.longitude())), TOLERANCE_PX);
    }
}
