package service.routing;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import service.BadRequest;
import service.Endpoint;
import service.Parameters;
import service.Request;
import service.Response;
import service.town.Point;
import service.town.Town;

/** Routes between two places in or near the town, by car or on public transport; 404 for any others. */
public final class RouterEndpoint implements Endpoint {
    public static final String PATH = "router/route_builder";

    private static final double FARTHEST_FROM_A_STREET_M = 1000;
    private static final int MOST_ALTERNATIVES = 5;
    private static final List<String> TRANSIT_PARAMETERS =
            List.of("mode", "type", "point1", "point2", "utf", "taxi_suggest", "lang", "jams", "uuid");
    private static final List<String> CAR_PARAMETERS = List.of("uuid", "binary", "ver", "mode", "rebuild", "dir",
            "speed", "point1", "point2", "gzip", "suppress_blocked", "lang", "div", "multi", "sections");
    private static final Set<String> OPTIONAL = Set.of("rebuild", "dir", "speed", "div", "multi");

    @Override
    public Response handle(Request request) {
        Parameters query = request.expectGet();
        query.uuid();
        query.lang();
        return query.has("type") ? byPublicTransport(query) : byCar(query);
    }

    /** Of a request for a car route. */
    public static Point worldPoint(Parameters query, String name) {
        double[] world = query.decimals(name, 2);
        return Point.ofWorld(world[0], world[1]);
    }

    private static Response byCar(Parameters query) {
        List<String> expected = new ArrayList<>(CAR_PARAMETERS);
        expected.removeIf(name -> OPTIONAL.contains(name) && !query.has(name));
        BadRequest.unless(query.names().equals(expected), "the parameters must be " + expected);
        query.oneOf("binary", "2");
        query.oneOf("ver", "4");
        query.oneOf("suppress_blocked", "0", "1");
        query.oneOf("sections", "base_attr,geometry,visibility,labels,meta");
        query.flag("rebuild");
        query.flag("gzip");
        if (query.has("dir") || query.has("speed")) {
            query.integer("dir", 0, 359);
            query.integer("speed", 0, Integer.MAX_VALUE);
        }
        boolean withTraffic = query.oneOf("mode", "0", "1").equals("1");
        int count = query.has("multi") ? query.integer("multi", 2, MOST_ALTERNATIVES) : 1;

        Point from = worldPoint(query, "point1");
        Point to = worldPoint(query, "point2");
        List<Drive> drives = isServed(from) && isServed(to) ? Drive.between(from, to, count, withTraffic) : List.of();
        return drives.isEmpty() ? Response.status(404) : Response.binary(DriveReply.of(drives)).gzipped();
    }

    private static Response byPublicTransport(Parameters query) {
        BadRequest.unless(query.names().equals(TRANSIT_PARAMETERS), "the parameters must be " + TRANSIT_PARAMETERS);
        query.oneOf("type", "public_transport");
        query.oneOf("mode", "1");
        query.oneOf("jams", "0", "1");
        query.flag("utf");
        query.flag("taxi_suggest");
        Point from = latLonPoint(query, "point1");
        Point to = latLonPoint(query, "point2");
        return isServed(from) && isServed(to) ? Response.xml(JourneyReply.of(Journey.between(from, to)))
                                              : Response.status(404);
    }

    private static Point latLonPoint(Parameters query, String name) {
        double[] degrees = query.decimals(name, 2);
        return Point.ofLatLon(degrees[0], degrees[1]);
    }

    private static boolean isServed(Point place) {
        return Town.get().nearestEdge(place).path().distanceTo(place) <= FARTHEST_FROM_A_STREET_M;
    }
}
