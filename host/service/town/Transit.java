package service.town;

import java.util.ArrayList;
import java.util.List;
import service.town.TransitLine.Kind;
import service.town.TransitLine.Stop;

/** Lays the bus line and the underground line, which meet at the market. */
final class Transit {
    private static final double BUS_STOP_SPACING_M = 270;
    private static final double BUS_STOP_BEFORE_JUNCTION_M = 24;
    private static final List<Point> BUS_CALLS =
            List.of(new Point(-1150, 150), new Point(0, 62), new Point(130, 800), new Point(900, 720));

    private static final List<String> STATION_NAMES =
            List.of("Millpond", "Old Quay", "Market", "Heron Park", "College");
    private static final List<Point> STATIONS = List.of(
            new Point(-640, 920), new Point(-420, 330), new Point(62, 0), new Point(330, -420), new Point(720, -600));

    private Transit() {}

    static TransitLine bus(Town town) {
        List<Edge> route = new ArrayList<>();
        for (int i = 1; i < BUS_CALLS.size(); i++) {
            route.addAll(town.shortestPath(town.nearestJunction(BUS_CALLS.get(i - 1)),
                    town.nearestJunction(BUS_CALLS.get(i)), Transit::costToBus));
        }
        Polyline path = Polyline.join(route.stream().map(Edge::path).toList());

        List<Stop> stops = new ArrayList<>();
        stops.add(new Stop("bus-1", sideStreet(town, route.get(0).reversed()), path.start(), 0));
        double reached = 0;
        for (Edge edge : route) {
            reached += edge.length();
            boolean terminus = edge == route.get(route.size() - 1);
            double offset = terminus ? path.length() : reached - BUS_STOP_BEFORE_JUNCTION_M;
            boolean due = offset - stops.get(stops.size() - 1).offset() > BUS_STOP_SPACING_M
                          && path.length() - offset > BUS_STOP_SPACING_M / 2;
            String name = sideStreet(town, edge);
            if (terminus || due && stops.stream().noneMatch(stop -> stop.name().equals(name)))
                stops.add(new Stop("bus-" + (stops.size() + 1), name, path.pointAt(offset), offset));
        }
        return new TransitLine(Kind.BUS, "7", path, List.copyOf(stops));
    }

    static TransitLine underground(Town town) {
        List<Point> places = STATIONS.stream().map(place -> town.nearestJunction(place).position()).toList();
        Polyline path = Polyline.sample(0, places.size() - 1, 1.0 / 16, t -> spline(places, t));
        List<Stop> stops = new ArrayList<>();
        for (Point place : places) {
            int index = stops.size();
            stops.add(new Stop("underground-" + (index + 1), STATION_NAMES.get(index), place, path.offsetOf(place)));
        }
        return new TransitLine(Kind.UNDERGROUND, "Wend Line", path, List.copyOf(stops));
    }

    private static double costToBus(Edge edge) {
        return edge.length() * (edge.street().roadClass() == RoadClass.STREET ? 4 : 1);
    }

    /** A stop is named after the street that the bus is about to cross. */
    private static String sideStreet(Town town, Edge arrival) {
        return town.edgesFrom(arrival.to())
                .stream()
                .map(Edge::street)
                .filter(street -> street != arrival.street())
                .findFirst()
                .orElse(arrival.street())
                .name();
    }

    /** The Catmull-Rom curve that passes point n at t = n. */
    private static Point spline(List<Point> points, double t) {
        int i = Math.min((int) t, points.size() - 2);
        double s = t - i;
        Point from = points.get(i);
        Point to = points.get(i + 1);
        Point leaving = to.minus(points.get(Math.max(i - 1, 0))).times(0.5);
        Point arriving = points.get(Math.min(i + 2, points.size() - 1)).minus(from).times(0.5);
        return from.lerp(to, s * s * (3 - 2 * s))
                .plus(leaving.times(s * (1 - s) * (1 - s)))
                .minus(arriving.times(s * s * (1 - s)));
    }
}
