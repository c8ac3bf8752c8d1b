package scenarios.panoramas;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Color;
import java.awt.Graphics;
import java.awt.image.BufferedImage;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import java.util.function.IntPredicate;
import java.util.stream.Collectors;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import phone.Diagnostics;
import phone.Phone;
import phone.Radio;
import scenarios.MapScenario;
import service.Fault;
import service.Images;
import service.Parameters;
import service.Request;
import service.Response;
import service.Stall;
import service.panoramas.Node;
import service.panoramas.PanoramaEndpoints;
import service.town.House;
import service.town.Town;
import vorlat.core.CoreApplication;
import vorlat.streetview.FontManager;
import vorlat.streetview.STVActivity;
import vorlat.streetview.STVActivity.Failure;

/** The panorama viewer, on tiles whose colours say which they are. */
class ViewerScenario extends MapScenario {
    private static final Node NODE = Node.near(Town.get().street("Bridge Street").path().pointAt(60)).orElseThrow();
    private static final Node.Link AHEAD = NODE.links().get(0);
    private static final int BACKGROUND = 0x404040;
    private static final int ARROW = 0xDEDEDE;
    private static final int ARROW_Y = 480;

    /** What a pixel shows. Rows count in halves of a tile, so that a tile that is upside down is noticed. */
    private record Seen(int zoom, int column, int halfRow) {
        static Seen of(int rgb) {
            Color colour = new Color(rgb);
            return new Seen(Math.round((colour.getBlue() - 130) / 30f), Math.round(colour.getRed() / 10f),
                    Math.round(colour.getGreen() / 12f));
        }

        Color colour() {
            return new Color(10 * column, 12 * halfRow, 130 + 30 * zoom);
        }
    }

    private final List<Failure> failures = new ArrayList<>();

    @BeforeEach
    void start() {
        service.serve(PanoramaEndpoints.TILE, request -> {
            Parameters query = request.query();
            BufferedImage tile = new BufferedImage(64, 64, BufferedImage.TYPE_INT_RGB);
            Graphics graphics = tile.getGraphics();
            for (int half = 0; half < 2; half++) {
                graphics.setColor(new Seen(
                        query.integer("z", 1, 3), query.integer("x", 0, 23), 2 * query.integer("y", 0, 7) + half)
                                          .colour());
                graphics.fillRect(0, 32 * half, 64, 32);
            }
            return Response.binary(Images.jpeg(tile));
        });
        startApplication();
    }

    @Test
    void theSpinnerTurnsUntilTheCoarseLevelIsWholeAndFinerTilesFollowTheView() {
        Stall lastTile = service.script(PanoramaEndpoints.TILE, 1, Fault.stall());
        open(NODE.originBearing() + 105);
        awaitRequests(PanoramaEndpoints.TILE, 3);
        play();
        assertEquals(BACKGROUND, pixelAt(WIDTH / 2, 100));
        assertTrue(count(rgb -> (rgb & 0xFF) > 0x90) > 50, "the spinner");

        lastTile.release();
        awaitAt(20, new Seen(2, 3, 2));
        awaitAt(HEIGHT / 2 - 90, new Seen(2, 3, 3));
        assertEquals(Set.of(2, 3, 4), columnsAskedAt(2));

        fingers.drag(440, 200, 110, 200);
        awaitAt(20, new Seen(2, 4, 2));
        Phone.await("the next column", () -> columnsAskedAt(2).equals(Set.of(2, 3, 4, 5)));
        fingers.fling(100, 200, 400, 200);
        play();
        assertTrue(columnsAskedAt(2).contains(1), "a fling glides on past the finger");
    }

    @Test
    void anArrowLeadsToItsNodeAndTheWayBackIsRemembered() {
        openAlongStreet();
        fingers.drag(WIDTH / 2, ARROW_Y, WIDTH / 2 + 40, ARROW_Y);
        fingers.drag(WIDTH / 2, 100, WIDTH / 2 - 40, 100);
        assertEquals(List.of(NODE.id()), nodesAsked());

        fingers.tap(WIDTH / 2, ARROW_Y);
        Phone.await("the next node's finer tiles", () -> tilesAsked(AHEAD.id(), 2) > 0);
        int coarseTiles = tilesAsked(NODE.id(), 3);
        fingers.doubleTap(WIDTH / 2, HEIGHT - 5);
        play();
        assertEquals(List.of(NODE.id(), AHEAD.id()), nodesAsked());
        assertEquals(coarseTiles, tilesAsked(NODE.id(), 3));

        // Had the viewer not gone back, this would lead to a third node.
        fingers.tap(WIDTH / 2, ARROW_Y);
        play();
        assertEquals(List.of(NODE.id(), AHEAD.id()), nodesAsked());
    }

    @Test
    void aPinchBringsTheDetailedLevelAndTwoFingersTakeItAway() {
        open(NODE.originBearing() + 97);
        awaitAt(20, new Seen(2, 3, 2));
        fingers.pinch(WIDTH / 2, 200, 2.5);
        // The top of the screen was 24 degrees up, and is now 10.
        awaitAt(20, new Seen(1, 6, 6));
        fingers.twoFingerTap(WIDTH / 2, 200);
        awaitAt(20, new Seen(2, 3, 2));
    }

    @Test
    void aPlateWidensOnATapAndEverythingReturnsAfterALostContext() {
        House house = NODE.markedHouses()
                              .stream()
                              .filter(each -> each.door().distanceTo(NODE.position()) > 25)
                              .findFirst()
                              .orElseThrow();
        open(NODE.position().bearingTo(house.door()));
        Phone.await("a plate", () -> plateArea() > 0);
        play();
        long narrow = plateArea();
        int letters = FontManager.lettersDrawn();

        fingers.tap(WIDTH / 2, HEIGHT / 2 - 40);
        play();
        long wide = plateArea();
        assertTrue(wide > narrow + 1000, wide + " after " + narrow);
        assertEquals(letters, FontManager.lettersDrawn());

        long lettering = count(rgb -> rgb == 0xFFFFFF);
        assertTrue(lettering > 100);
        view.loseContext();
        Phone.await("the picture",
                ()
                        -> Seen.of(pixelAt(WIDTH / 2, 20)).zoom == 2 && plateArea() == wide
                                   && count(rgb -> rgb == 0xFFFFFF) == lettering);
    }

    @Test
    void eachFailureClosesTheViewerWithItsMessage() {
        openMap();
        STVActivity.open(view, 10, 10, 0, failures::add);
        awaitFailure(Failure.NOT_AVAILABLE);

        for (Fault fault :
                List.of(Fault.status(404), rewriting("<height>512</height></Tiles>", "<height>0</height></Tiles>"),
                        rewriting("<width>1536</width>", "<width>2000000000</width>"))) {
            service.script(PanoramaEndpoints.DATA, 1, fault);
            open(0);
            awaitFailure(Failure.ERROR);
        }
        assertEquals(List.of(), service.requests(PanoramaEndpoints.TILE));

        Radio.connect(Radio.Network.NONE);
        Phone.settle();
        open(0);
        awaitFailure(Failure.ERROR);
    }

    @Test
    void closingWithRequestsInFlightReturnsToTheMap() {
        openMap();
        int mapPixel = pixelAt(WIDTH / 2, 20);
        for (String stage : List.of(PanoramaEndpoints.HOTSPOT, PanoramaEndpoints.DATA, PanoramaEndpoints.TILE)) {
            Stall stall = service.script(stage, 1, Fault.stall());
            open(0);
            Phone.await(stage, () -> stall.waiting() == 1);
            play();
            view.stopJob();
            stall.release();
            Phone.settle();
            assertEquals(mapPixel, pixelAt(WIDTH / 2, 20));
        }
        assertEquals(List.of(), failures);
    }

    private static Fault rewriting(String text, String replacement) {
        return (request, endpoint)
                       -> Response.xml(new String(endpoint.handle(request).body(), StandardCharsets.UTF_8)
                                               .replace(text, replacement));
    }

    private void open(double bearing) {
        STVActivity.open(view, NODE.position().lat(), NODE.position().lon(), bearing, failures::add);
    }

    private void openAlongStreet() {
        open(AHEAD.bearing());
        Phone.await("the arrow", () -> pixelAt(WIDTH / 2, ARROW_Y) == ARROW);
    }

    /** Long enough for any animation, and for the work of other threads that it causes. */
    private void play() {
        for (int i = 0; i < 10; i++) {
            Phone.advance(Duration.ofMillis(70));
            Phone.await("the other threads", () -> !Diagnostics.isAnotherThreadBusy());
        }
    }

    private void awaitAt(int y, Seen expected) {
        Phone.await(expected + " at " + y, () -> Seen.of(pixelAt(WIDTH / 2, y)).equals(expected));
    }

    private void awaitFailure(Failure expected) {
        Phone.await(expected.name(), () -> !failures.isEmpty());
        assertEquals(expected, failures.remove(0));
        assertFalse(view.isShowing(CoreApplication.PANORAMA_JOB));
    }

    private long count(IntPredicate test) {
        return Arrays.stream(view.picture().getRGB(0, 0, WIDTH, HEIGHT, null, 0, WIDTH))
                .map(rgb -> rgb & 0xFFFFFF)
                .filter(test)
                .count();
    }

    /** Plates are slate grey: darker than any tile, and bluer than the background. */
    private long plateArea() {
        return count(
                rgb -> (rgb & 0xFF) < 100 && (rgb & 0xFF) - (rgb >> 16) > 20 && (rgb >> 8 & 0xFF) - (rgb >> 16) > 6);
    }

    private List<String> nodesAsked() {
        return service.requests(PanoramaEndpoints.DATA).stream().map(request -> request.query().text("oid")).toList();
    }

    private List<Parameters> tileQueries(int zoom) {
        return service.requests(PanoramaEndpoints.TILE)
                .stream()
                .map(Request::query)
                .filter(query -> query.integer("z") == zoom)
                .toList();
    }

    private int tilesAsked(String node, int zoom) {
        return (int) tileQueries(zoom).stream().filter(query -> query.text("oid").equals(node)).count();
    }

    private Set<Integer> columnsAskedAt(int zoom) {
        return tileQueries(zoom).stream().map(query -> (int) query.integer("x")).collect(Collectors.toSet());
    }
}
