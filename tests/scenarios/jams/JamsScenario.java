package scenarios.jams;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.IntStream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import proto.jams.v2.JamsProto;
import scenarios.MapScenario;
import service.Fault;
import service.Response;
import service.jams.JamsEndpoint;
import service.jams.JamsStylesEndpoint;
import service.town.Point;
import service.town.Tile;
import service.town.Traffic;
import service.town.Traffic.Flow;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.OrvikSettings;

/** A cross of two lines through the middle of the view: standing traffic eastward, over free traffic southward. */
class JamsScenario extends MapScenario {
    private static final double METRES_PER_PIXEL = Tile.sideMetres((int) ZOOM) / Tile.SIZE_PX;
    private static final int ARM_PIXELS = 200;
    private static final int MIDDLE_X = WIDTH / 2;
    private static final int MIDDLE_Y = HEIGHT / 2;

    @BeforeEach
    void serveTheCross() {
        Clock.stop();
        serve(cross(0));
        startApplication();
        OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_NEVER);
    }

    @Test
    void linesShowUnbrokenInTheirStylesByDayAndByNight() {
        openMap();
        assertShowsTheCross(false);
        int standing = JamsStylesEndpoint.colourOf(Flow.STANDING, false);
        assertNotEquals(standing, pixelAt(MIDDLE_X + 100, MIDDLE_Y + 5));
        assertNotEquals(standing, pixelAt(MIDDLE_X + 100, MIDDLE_Y - 6));
        long inArrows = IntStream.range(-ARM_PIXELS, ARM_PIXELS)
                                .filter(x -> pixelAt(MIDDLE_X + x, MIDDLE_Y) != standing)
                                .count();
        assertEquals(9 * 12, inArrows, 27, "nine arrows of twelve pixels");

        OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_ALWAYS);
        Phone.settle();
        assertShowsTheCross(true);
        assertEquals(1, requestCount());
    }

    @Test
    void anIdleMapAsksAgainWhenItsJamsExpireUntilTheyAreHidden() {
        serve(cross(2));
        openMap();
        for (int expected = 2; expected <= 3; expected++) {
            Phone.advance(Duration.ofMillis(2200));
            Phone.settle();
            assertTrue(requestCount() >= expected);
        }

        map.setJamsVisible(false);
        Phone.settle();
        assertNotEquals(JamsStylesEndpoint.colourOf(Flow.STANDING, false), onTheUpperLine());
        service.forgetRequests();
        Phone.advance(Duration.ofSeconds(10));
        jumpTo(Point.CENTRE, ZOOM - 1);
        assertEquals(0, requestCount());

        OrvikSettings.change(settings -> settings.jamsVisible = true);
        Phone.settle();
        assertEquals(1, requestCount());
    }

    @Test
    void earlierJamsShowAtOnceWhenTheViewComesBack() {
        openMap();
        serve(JamsEndpoint.emptyReply(0));
        jumpTo(new Point(2 * WIDTH * METRES_PER_PIXEL, 0), ZOOM);
        service.script(JamsEndpoint.PATH, Fault.stall());
        jumpTo(Point.CENTRE, ZOOM);
        assertEquals(3, requestCount());
        assertShowsTheCross(false);
    }

    @Test
    void afterBadRepliesTheNextGoodOneIsDrawn() {
        byte[] withoutMeta = cross(0).clearMeta().buildPartial().toByteArray();
        for (Fault fault : List.of(Fault.reply(Response.binary(cross(0).setMagic("SMAJ").build().toByteArray())),
                     Fault.reply(Response.binary(withoutMeta)), Fault.garbage(), Fault.cutBody(20)))
            service.script(JamsEndpoint.PATH, 1, fault);
        service.script(JamsStylesEndpoint.PATH, 1, Fault.garbage());
        openMap();
        for (int seconds = 0; seconds < 60 && onTheUpperLine() != JamsStylesEndpoint.colourOf(Flow.STANDING, false);
                seconds++)
            pass(1);
        assertShowsTheCross(false);
    }

    /**
     * Whatever is wrong with the replies, the map, standing still, asks ever less often: a second after the first
     * failure, then twice as long after each. A server error or a cut body is retried five times a second apart first.
     */
    @Test
    void aServerThatKeepsFailingIsAskedEverLessOften() {
        record Case(String path, Fault fault, int most) {}
        int retried = 6;
        String elsewhere = "http://elsewhere.invalid/" + JamsStylesEndpoint.PATH;
        List<Case> cases = List.of(new Case(JamsStylesEndpoint.PATH, Fault.status(404), 5),
                new Case(JamsStylesEndpoint.PATH, Fault.status(400), 5),
                new Case(JamsStylesEndpoint.PATH, Fault.cutBody(20), 5 * retried),
                new Case(JamsStylesEndpoint.PATH, Fault.redirect(elsewhere), 5),
                new Case(JamsStylesEndpoint.PATH, Fault.garbage(), 5),
                new Case(JamsStylesEndpoint.PATH, Fault.status(503), 5 * retried),
                new Case(JamsEndpoint.PATH, Fault.garbage(), 5), new Case(JamsEndpoint.PATH, Fault.status(404), 5),
                new Case(JamsEndpoint.PATH, Fault.status(503), 5 * retried));
        openMap();
        float zoom = ZOOM;
        for (Case scripted : cases) {
            service.script(scripted.path, scripted.fault);
            if (scripted.path.equals(JamsStylesEndpoint.PATH)) {
                OrvikSettings.change(settings -> settings.hd = !settings.hd);
                Phone.settle();
            } else {
                jumpTo(Point.CENTRE, --zoom);
            }
            service.forgetRequests();
            pass(30);
            int asked = service.requests(scripted.path).size();
            assertTrue(asked >= 3 && asked <= scripted.most, scripted.path + " " + asked + " times in 30 s");
            service.clearFaults(scripted.path);
        }
    }

    /** Each second's requests are answered before the next begins. */
    private static void pass(int seconds) {
        for (int i = 0; i < seconds; i++) {
            Phone.advance(Duration.ofSeconds(1));
            Phone.settle();
        }
    }

    @Test
    void javaHearsOfEachChangeOfTheScoreOnce() {
        List<String> heard = new ArrayList<>();
        map.addListener(new MapListener() {
            @Override
            public void onInformerChanged(boolean shown, int colour, int level) {
                heard.add(shown + " " + colour + " " + level);
            }
        });
        JamsEndpoint town = new JamsEndpoint();
        town.setRushHour(true);
        service.serve(JamsEndpoint.PATH, town);
        openMap();
        jumpTo(Point.CENTRE, 12);
        jumpTo(Point.CENTRE, 6);
        map.setJamsVisible(false);
        Phone.settle();
        assertEquals(List.of("true 3 " + Traffic.SCORE, "true 1 -1", "false 1 -1"), heard);
    }

    private static JamsProto.Message.Builder cross(int expirationSeconds) {
        double arm = ARM_PIXELS * METRES_PER_PIXEL;
        return JamsEndpoint.emptyReply(expirationSeconds)
                .addTracks(JamsEndpoint.track(Flow.STANDING, List.of(new Point(-arm, 0), new Point(arm, 0))))
                .addTracks(JamsEndpoint.track(Flow.FREE, List.of(new Point(0, -arm), new Point(0, arm))));
    }

    /** Requests are still checked by the real endpoint. */
    private void serve(JamsProto.Message.Builder reply) {
        byte[] body = reply.build().toByteArray();
        service.serve(JamsEndpoint.PATH, request -> new JamsEndpoint().handle(request).withBody(body));
    }

    private int requestCount() {
        return service.requests(JamsEndpoint.PATH).size();
    }

    private int onTheUpperLine() {
        return pixelAt(MIDDLE_X - 2, MIDDLE_Y - 2.5);
    }

    /** Looks along each line beside its arrows' shafts, where only their heads are in the way. */
    private void assertShowsTheCross(boolean night) {
        int standing = JamsStylesEndpoint.colourOf(Flow.STANDING, night);
        int free = JamsStylesEndpoint.colourOf(Flow.FREE, night);
        assertEquals(standing, onTheUpperLine());
        for (int along = 2 - ARM_PIXELS; along < ARM_PIXELS - 2; along++) {
            int offset = along;
            assertTrue(
                    IntStream.range(-3, 3).anyMatch(across -> pixelAt(MIDDLE_X + offset, MIDDLE_Y + across) == standing)
                            || isAtArrowHead(offset),
                    "eastward at " + offset);
            assertTrue(IntStream.range(-3, 3).anyMatch(across -> pixelAt(MIDDLE_X + across, MIDDLE_Y + offset) == free)
                               || isAtArrowHead(offset) || Math.abs(offset) < 6,
                    "southward at " + offset);
        }
    }

    /** Nine arrows are centred on the line, 48 pixels apart. */
    private static boolean isAtArrowHead(int offset) {
        return Math.floorMod(offset, 48) <= 7;
    }
}
