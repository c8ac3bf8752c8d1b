package scenarios.statistics;

import static org.junit.jupiter.api.Assertions.assertEquals;

import desktop.Demo;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.w3c.dom.Element;
import phone.Phone;
import phone.Radio;
import service.Fault;
import service.Request;
import service.statistics.RouteErrorEndpoint;
import service.town.Point;
import vorlat.vorlatmaps.routes.dialogs.RouteErrorDialog;

class RouteErrorScenario extends CollectorFixture {
    private static final double DEGREES_TOLERANCE = 2e-5;

    private final List<String> outcomes = new ArrayList<>();

    RouteErrorScenario() {
        super(RouteErrorEndpoint.class, RouteErrorEndpoint.PATH);
    }

    @Test
    void aSecondReportCancelsTheFirstAndNeitherNeedsARoute() {
        report("first", Point.CENTRE);
        report(null, Point.CENTRE);
        resume();

        assertEquals(List.of("null true"), outcomes);
        assertEquals(1, requestCount());
        assertEquals("", first(lastReport(), "comment").getTextContent());
        assertEquals("", first(lastReport(), "route").getTextContent());
        assertEquals("3", first(lastReport(), "type").getTextContent());
        assertIsAt(Point.CENTRE, "node_location");
        assertIsAt(Point.CENTRE, "user_location");
    }

    @Test
    void aRetrySendsTheSameAgainAndARefusalIsAFailure() {
        resume();
        Point user = new Point(300, -200);
        Demo.reportFix(user, 10, 90);
        Phone.runPending();
        service.script(RouteErrorEndpoint.PATH, 1, Fault.status(500));
        report("a < b & c", Point.CENTRE);
        Phone.settle();
        pass(1);

        List<Request> attempts = service.requests(RouteErrorEndpoint.PATH);
        assertEquals(attempts.get(0).target(), attempts.get(1).target());
        assertEquals("a < b & c", first(lastReport(), "comment").getTextContent());
        assertIsAt(user, "user_location");

        service.script(RouteErrorEndpoint.PATH, Fault.status(404));
        report("refused", Point.CENTRE);
        Phone.settle();
        assertEquals(List.of("a < b & c true", "refused false"), outcomes);
    }

    @Test
    void aReportThatFailedWithoutANetworkIsNotSentWhenItReturns() {
        resume();
        Radio.connect(Radio.Network.NONE);
        report("lost", Point.CENTRE);
        Phone.await("the failure", () -> !outcomes.isEmpty());

        Radio.connect(Radio.Network.WIFI);
        pass(3);
        assertEquals(0, requestCount());
        report("next", Point.CENTRE);
        Phone.settle();
        assertEquals(List.of("lost false", "next true"), outcomes);
    }

    private void report(String comment, Point place) {
        RouteErrorDialog.doSendFeedback(
                3, comment, place.worldX(), place.worldY(), success -> outcomes.add(comment + " " + success));
    }

    private Element lastReport() {
        return uploads().get(uploads().size() - 1).root();
    }

    private void assertIsAt(Point place, String name) {
        Element location = first(lastReport(), name);
        assertEquals(place.lat(), Double.parseDouble(location.getAttribute("lat")), DEGREES_TOLERANCE);
        assertEquals(place.lon(), Double.parseDouble(location.getAttribute("lon")), DEGREES_TOLERANCE);
    }
}
