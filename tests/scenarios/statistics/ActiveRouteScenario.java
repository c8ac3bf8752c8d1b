package scenarios.statistics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import org.junit.jupiter.api.Test;
import org.w3c.dom.Element;
import phone.Phone;
import scenarios.MapScenario;
import service.statistics.RouteErrorEndpoint;
import service.town.Point;
import vorlat.vorlatmaps.routes.dialogs.RouteErrorDialog;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.map.route.RouteController;
import vorlat.vorlatorvik.map.route.RouteParameters;
import vorlat.vorlatorvik.map.route.RouteSet;

class ActiveRouteScenario extends MapScenario implements MapListener {
    private boolean built;
    private boolean accepted;

    @Override
    public void onRoutesBuilt(RouteSet set) {
        built = true;
    }

    @Test
    void anErrorReportCarriesFortyPointsOfTheRoute() {
        RouteController routes = new RouteController();
        map.addListener(this);
        openMap();
        routes.doStartRouting(RouteController.FOLDER);
        routes.build(RouteParameters.byCar(new Position(52.012f, 19.98f), new Position(51.988f, 20.02f), 1));
        Phone.await("the route", () -> built);
        routes.doSetActiveRoute(0);
        List<Position> points = routes.pointsOf(0);
        assertTrue(points.size() > 45, points.size() + " points");

        int reported = points.indexOf(points.get(points.size() / 2));
        Point place = Point.ofLatLon(points.get(reported).latitude(), points.get(reported).longitude());
        RouteErrorDialog.doSendFeedback(1, "", place.worldX(), place.worldY(), success -> accepted = success);
        Phone.await("the report to be accepted", () -> accepted);

        Element report = service.endpoint(RouteErrorEndpoint.class).uploads().get(0).root();
        String[] numbers = CollectorFixture.first(report, "route").getTextContent().split(" ");
        assertEquals(2 * 40, numbers.length);
        for (int i = 0; i < 40; i++) {
            Position expected = points.get(reported - 20 + i);
            assertEquals(expected.latitude(), Double.parseDouble(numbers[2 * i]), 5e-5);
            assertEquals(expected.longitude(), Double.parseDouble(numbers[2 * i + 1]), 5e-5);
        }
    }
}
