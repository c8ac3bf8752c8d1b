package scenarios.panoramas;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import phone.Phone;
import scenarios.MapScenario;
import service.Fault;
import service.Request;
import service.Response;
import service.Stall;
import service.panoramas.Node;
import service.panoramas.PanoramaEndpoints;
import service.town.Point;
import vorlat.streetview.StreetViewService;
import vorlat.streetview.StreetViewService.NearestNode;

/** What a map balloon learns about the panorama at a place. */
class BalloonScenario extends MapScenario {
    private static final Node NODE = Node.near(new Point(0, 120)).orElseThrow();
    private static final byte[] PICTURE = "the bytes of a preview".getBytes();

    private StreetViewService balloons;

    @BeforeEach
    void start() {
        service.serve(PanoramaEndpoints.TILE, request -> Response.binary(PICTURE));
        startApplication();
        balloons = new StreetViewService();
    }

    @Test
    void aLookUpIsAnsweredWithTheBearingAndThenRemembered() {
        Point place = NODE.position().plus(Point.towards(250).times(12));
        long first = balloons.requestNodeIdByLocation(place.lat(), place.lon());
        NearestNode found = balloons.takeNode(answered(first));
        assertEquals(NODE.id(), found.id());
        assertEquals(250, found.direction(), 3);
        assertEquals(0, Point.ofLatLon(found.lat(), found.lon()).distanceTo(NODE.position()), 0.5);
        assertEquals((float) place.lat(), found.askedLat());

        long again = balloons.requestNodeIdByLocation(place.lat(), place.lon());
        long cancelled = balloons.requestNodeIdByLocation(place.lat(), place.lon());
        long atNode = balloons.requestNodeIdByLocation(found.lat(), found.lon());
        balloons.cancel(cancelled);
        assertEquals(List.of(0L, 1L, 3L), List.of(first, again, atNode));
        assertFalse(balloons.isAnswered(again));
        assertEquals(found, balloons.takeNode(answered(again)));
        assertEquals(found, balloons.takeNode(answered(atNode)));
        assertFalse(balloons.isAnswered(cancelled));

        List<Request> requests = service.requests(PanoramaEndpoints.HOTSPOT);
        assertEquals(1, requests.size());
        assertEquals(List.of("uuid", "ol", "oll", "oid", "ver", "preview", "lang"), requests.get(0).query().names());
    }

    @Test
    void aPreviewIsTheFirstCoarseTileAndOnlyTheNewestServiceHearsOfIt() {
        StreetViewService replaced = balloons;
        balloons = new StreetViewService();
        for (int time = 0; time < 2; time++) {
            long id = balloons.requestBallonImageByNodeId(NODE.id());
            assertArrayEquals(PICTURE, balloons.takePreview(answered(id)));
            assertFalse(replaced.isAnswered(id));
        }
        List<Request> tiles = service.requests(PanoramaEndpoints.TILE);
        assertEquals(1, tiles.size());
        assertTrue(tiles.get(0).target().endsWith("?oid=" + NODE.id() + "&x=0&y=0&z=3&preview=1"));
    }

    @Test
    void aPreviewCancelledInEitherStageIsNeverAnswered() {
        for (String stage : List.of(PanoramaEndpoints.DATA, PanoramaEndpoints.TILE)) {
            Stall stall = service.script(stage, 1, Fault.stall());
            long id = balloons.requestBallonImageByNodeId(NODE.id());
            Phone.await(stage, () -> stall.waiting() == 1);
            balloons.cancel(id);
            stall.release();
            Phone.settle();
            assertFalse(balloons.isAnswered(id));
        }
    }

    @Test
    void failuresArriveAsNullUnderTheirIds() {
        NearestNode nothing = new NearestNode(-1, -1, -1, -1, -1, null);
        assertEquals(nothing, balloons.takeNode(answered(balloons.requestNodeIdByLocation(10, 10))));
        service.script(PanoramaEndpoints.HOTSPOT,
                Fault.reply(Response.xml(
                        "<nearestObjects><nearestObjects><object><id>j1</id></object></nearestObjects></nearestObjects>")));
        assertEquals(nothing, balloons.takeNode(answered(balloons.requestNodeIdByLocation(52, 20))));

        assertNull(balloons.takePreview(answered(balloons.requestBallonImageByNodeId("no such&node"))));
        assertEquals("no such&node", service.requests(PanoramaEndpoints.DATA).get(0).query().text("oid"));

        service.script(PanoramaEndpoints.TILE, Fault.cutBody(5));
        assertNull(balloons.takePreview(answered(balloons.requestBallonImageByNodeId(NODE.id()))), "half a picture");
    }

    private long answered(long id) {
        Phone.await("answer " + id, () -> {
            Phone.advance(Duration.ofMillis(20));
            return balloons.isAnswered(id);
        });
        return id;
    }
}
