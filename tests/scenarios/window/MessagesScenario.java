package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import desktop.features.FeedbackFeature;
import java.awt.geom.Rectangle2D;
import java.awt.image.BufferedImage;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.BooleanSupplier;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.Fault;
import service.SpeechGateway;
import service.jams.JamsStylesEndpoint;
import service.panoramas.Node;
import service.statistics.RouteErrorEndpoint;
import service.town.House;
import service.town.Point;
import service.town.Street;
import service.town.Town;
import service.town.Traffic;
import vorlat.core.CoreApplication;
import vorlat.vorlatorvik.WorldPoint;

/** What the window tells the user, who takes it at its word. */
class MessagesScenario extends WindowScenario {
    private static final double SEARCH_STEP_METRES = 20;
    private static final String NO_ROAD = "there is no road near the middle of the map: no road is marked closed";

    @Test
    void aDriveAskedForWithoutANetworkSaysSoAndComesWhenTheNetworkIsBack() {
        open();
        press("Flight mode");
        press("Drive");
        Phone.await("the failure", () -> hasTold("no route"));
        assertEquals("no route: there is no network; the routes come when it is back", lastTold());
        press("Flight mode");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
    }

    /**
     * Without a network the traffic drawn grows old, and the jams shown then can only be those that came before: the
     * window says so as the network goes or as the jams are shown, and keeps it in sight until the network is back.
     */
    @Test
    void withoutANetworkTheTrafficSaysThatItWaitsAndKeepsInSightThatItIsOld() {
        String old = "traffic as it was before the network went";
        open();
        assertEquals("on wifi", demo.stateLine());
        assertEquals(List.of("traffic shown"), toldBy("Jams"));
        Phone.await("the traffic", () -> hasTold(" out of 10"));
        assertEquals(List.of("no network",
                             "the traffic drawn stays as it was when the network went, until the network is back"),
                toldBy("Flight mode"));
        assertEquals("flight mode: no network; " + old, demo.stateLine());
        assertEquals(List.of("traffic hidden"), toldBy("Jams"));
        assertEquals("flight mode: no network", demo.stateLine());
        // The score of the traffic that came before is told again.
        assertEquals(
                List.of("traffic " + Traffic.SCORE + " out of 10",
                        "traffic waits for a network: until it is back, only traffic that came before it went is drawn"),
                toldBy("Jams"));
        assertEquals("flight mode: no network; " + old, demo.stateLine());
        press("Flight mode");
        assertEquals("on wifi", demo.stateLine());
    }

    /**
     * The engine asks for traffic only while it is shown: shown for the first time without a network, there is none
     * to draw, and the window says so rather than that it is old. The traffic comes once the network is back.
     */
    @Test
    void trafficFirstShownWithoutANetworkSaysThatNoneIsDrawnUntilTheNetworkIsBack() {
        open();
        press("Flight mode");
        assertEquals(
                List.of("traffic waits for a network: none came before it went, so none is drawn until it is back"),
                toldBy("Jams"));
        assertEquals("flight mode: no network; no traffic until the network is back", demo.stateLine());
        assertEquals(0, heavyTrafficPixels(), "traffic drawn");

        press("Flight mode");
        Phone.await("the traffic", () -> hasTold(" out of 10"));
        assertTrue(heavyTrafficPixels() > 0, "no traffic drawn");
        assertEquals(List.of("no network",
                             "the traffic drawn stays as it was when the network went, until the network is back"),
                toldBy("Flight mode"));
        assertEquals("flight mode: no network; traffic as it was before the network went", demo.stateLine());
    }

    /** Once the map has come to rest. */
    private long heavyTrafficPixels() {
        Phone.settle();
        int heavy = JamsStylesEndpoint.colourOf(Traffic.Flow.HEAVY, false);
        BufferedImage picture = demo.view.picture();
        int[] pixels = picture.getRGB(0, 0, picture.getWidth(), picture.getHeight(), null, 0, picture.getWidth());
        return Arrays.stream(pixels).filter(rgb -> (rgb & 0xFFFFFF) == heavy).count();
    }

    /** A recognition that fails says why in words, without a network and when the speech server fails. */
    @Test
    void aFailedRecognitionSaysInWordsWhatWentWrong() {
        record Case(Runnable before, String told, Runnable after) {}
        open();
        List<Case> cases = List.of(new Case(()
                                                    -> press("Flight mode"),
                                           "recognition failed: there is no network", () -> press("Flight mode")),
                new Case(() -> {
                    for (String path : List.of(SpeechGateway.PATH, SpeechGateway.STREAMED_PATH))
                        demo.service.script(path, Fault.status(500));
                }, "recognition failed: the speech server could not be reached, or did not answer in time", () -> {}));
        Phone.await("the speech settings", () -> features.voice.isReady());
        for (Case failure : cases) {
            failure.before.run();
            press("Speak");
            Phone.await("the end of the recognition", () -> features.voice.hasEnded());
            assertEquals(failure.told, lastTold());
            failure.after.run();
        }
    }

    /**
     * Over a panorama a button that acts on the map does nothing, and says so; those that need no map act, and say
     * what they do: the reviews are read and written, and the report carries a picture of the panorama.
     */
    @Test
    void overAPanoramaEachButtonSaysWhatItDoes() {
        record Case(String button, String told, BooleanSupplier done) {}
        open();
        press("Cafes");
        Phone.await("the cafes", () -> hasTold("the nearest is"));
        String cafe = features.search.chosen().orElseThrow().name();
        press("Panorama");
        Phone.await("the panorama", () -> hasTold("the panorama stands "));
        List<Case> cases = List.of(
                new Case("Cafes",
                        "Cafes acts on the map, which the panorama hides, and did nothing: press Panorama to go"
                                + " back to the map",
                        () -> features.search.showsCafes()),
                new Case("Reviews", "reading the reviews of " + cafe, () -> hasTold(cafe + ", rated ")),
                new Case("Write a review", "writing your review of " + cafe, () -> hasTold(cafe + " is now rated")),
                new Case("Report",
                        "sending the report with a picture of the panorama, and looking up the road in the middle of"
                                + " the map under the panorama to mark it closed",
                        () -> hasTold("report accepted")));
        for (Case press : cases) {
            int before = told.size();
            pressOverAnything(press.button);
            assertEquals(List.of(press.told), told.subList(before, told.size()), press.button);
            // The panorama draws for as long as it shows, so the application does not come to rest.
            Phone.await(press.button, press.done);
        }
        assertTrue(demo.view.isShowing(CoreApplication.PANORAMA_JOB), "the panorama shown");
    }

    @Test
    void findMeTellsHowPreciselyTheUserWasFoundAndSaysFindingOnlyOnce() {
        open();
        press("Find me");
        Phone.settle();
        assertEquals(List.of("finding you", "you are in the middle of the map, found to 8 m"),
                told.stream().filter(line -> line.contains("you")).toList());
        press("Find me");
        Phone.settle();
        assertEquals(1, told.stream().filter(line -> line.equals("finding you")).count());
    }

    /** A step of zoom is told once it is taken. */
    @Test
    void theCameraButtonsSayWhatTheyDid() {
        open();
        List<String> heard = new ArrayList<>();
        for (String label : List.of("Zoom in", "Zoom in", "Zoom out", "North up")) {
            int before = told.size();
            press(label);
            Phone.advance(Duration.ofSeconds(1));
            heard.add(String.join("; ", told.subList(before, told.size())));
        }
        assertEquals(List.of("zoom 16", "zoom 17", "zoom 16", "north up"), heard);
    }

    /**
     * The road is that of the address that the engine finds in the middle: by a house of High Street, in the town far
     * from every road, and in the open country at a zoom where the town is out of sight.
     */
    @Test
    void reportMarksClosedOnlyARoadNearTheMiddleOfTheMap() {
        record Case(Point middle, float zoom, String told) {}
        House house = Town.get().housesOf(Town.get().street("High Street")).get(0);
        List<Case> cases =
                List.of(new Case(house.door(), 16, "marking High Street, in the middle of the map, as closed"),
                        new Case(farFromEveryRoad(), 16, NO_ROAD), new Case(new Point(4000, -3000), 13, NO_ROAD));
        open();
        RouteErrorEndpoint closures = demo.service.endpoint(RouteErrorEndpoint.class);
        for (Case place : cases) {
            demo.jumpTo(place.middle, place.zoom);
            Phone.settle();
            int before = told.size();
            int closed = closures.uploads().size();
            press("Report");
            assertEquals("sending the report, and looking up the road in the middle of the map to mark it closed",
                    lastTold());
            // The answer about the road comes after the press's own line, which ends in "closed" too.
            int pressed = told.size();
            Phone.await("the road and the report's answer", () -> {
                List<String> since = told.subList(pressed, told.size());
                return since.contains("report accepted") && since.stream().anyMatch(line -> line.endsWith(" closed"));
            });
            List<String> since = told.subList(before, told.size());
            assertTrue(since.contains(place.told), place + ": " + since);
            if (place.told.equals(NO_ROAD)) {
                Phone.settle();
                assertEquals(closed, closures.uploads().size(), "a road marked closed at " + place);
            } else {
                Phone.await("the closed road's answer", () -> hasTold("High Street as closed accepted"));
                assertEquals(closed + 1, closures.uploads().size());
            }
        }
    }

    /** Inside the town, where no road comes near. */
    private static Point farFromEveryRoad() {
        Rectangle2D town = Town.get().limit().bounds();
        for (double x = town.getMinX(); x < town.getMaxX(); x += SEARCH_STEP_METRES) {
            for (double y = town.getMinY(); y < town.getMaxY(); y += SEARCH_STEP_METRES) {
                Point place = new Point(x, y);
                if (Town.get().contains(place)
                        && Town.get().nearestEdge(place).path().distanceTo(place) > FeedbackFeature.NEAR_METRES)
                    return place;
            }
        }
        throw new AssertionError("the town has no place far from every road");
    }

    /** The panorama says where it stands when it shows, and again where a click on an arrow took the user. */
    @Test
    void thePanoramaTellsWhereItStandsAndWhereAWalkWent() {
        open();
        // Between two junctions, where no other node is as near; the viewer looks along the first of its ways.
        Node start = Node.near(Town.get().street("Bridge Street").path().pointAt(60)).orElseThrow();
        WorldPoint middle = Demo.worldOf(start.position());
        demo.map.setPositionNoAnimationTo(middle.x(), middle.y());
        Phone.settle();
        press("Panorama");
        Phone.await("the panorama", () -> hasTold("the panorama stands "));
        assertStreetsOf(start, told.stream().filter(line -> line.startsWith("the panorama stands ")).toList());

        int before = told.size();
        demo.fingers.tap(demo.view.width() / 2, demo.view.height() * 3 / 4);
        Phone.await("the walk", () -> hasTold("walked on: now "));
        assertStreetsOf(Node.withId(start.links().get(0).id()).orElseThrow(), told.subList(before, told.size()));
    }

    /** One line told, which names the streets of the node's ways, and no other street of the town. */
    private static void assertStreetsOf(Node node, List<String> lines) {
        assertEquals(1, lines.size(), lines.toString());
        List<String> streets = node.links().stream().map(link -> link.street().name()).distinct().sorted().toList();
        List<String> named = Town.get()
                                     .streets()
                                     .stream()
                                     .map(Street::name)
                                     .filter(name -> lines.get(0).contains(name))
                                     .sorted()
                                     .toList();
        assertEquals(streets, named, lines.get(0));
    }
}
