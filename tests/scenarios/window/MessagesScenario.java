package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.panoramas.Node;
import service.town.Street;
import service.town.Town;
import vorlat.vorlatorvik.WorldPoint;

/** What the window tells the user, who takes it at its word. */
class MessagesScenario extends WindowScenario {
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

    @Test
    void reportNamesTheRoadThatItMarksClosed() {
        open();
        press("Report");
        Phone.await("the answers", () -> hasTold(" accepted") && hasTold("report accepted"));
        String sent = told.stream().filter(line -> line.startsWith("sending the report")).findFirst().orElseThrow();
        String road = Town.get()
                              .streets()
                              .stream()
                              .map(Street::name)
                              .filter(name -> sent.contains(" " + name + ", "))
                              .findFirst()
                              .orElseThrow(() -> new AssertionError("no road of the town in: " + sent));
        assertEquals("sending the report, and " + road + ", in the middle of the map, as closed", sent);
        assertTrue(hasTold(road + " as closed accepted"), String.join("\n", told));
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
