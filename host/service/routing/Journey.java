package service.routing;

import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;
import service.town.Edge;
import service.town.Point;
import service.town.Polyline;
import service.town.Town;
import service.town.TransitLine;
import service.town.TransitLine.Stop;

/** A way on foot and on public transport. */
public record Journey(List<Leg> legs) {
    private static final double WALKING_SPEED = 1.3;
    private static final double RIDING_SPEED = 8;
    private static final double WAIT_SECONDS = 90;
    private static final int MOST_ALTERNATIVES = 3;

    public enum Kind { WALK, TRANSFER, RIDE }

    /** Only a ride has a line and stops. */
    public record Leg(Kind kind, Polyline path, TransitLine line, List<Stop> stops) {
        public double seconds() {
            return kind == Kind.RIDE ? WAIT_SECONDS + path.length() / RIDING_SPEED : path.length() / WALKING_SPEED;
        }

        public double walkedMetres() {
            return kind == Kind.RIDE ? 0 : path.length();
        }
    }

    /** The quickest first, of walking, each line alone, and both lines in either order. */
    public static List<Journey> between(Point from, Point to) {
        TransitLine bus = Town.get().bus();
        TransitLine underground = Town.get().underground();
        List<List<TransitLine>> choices = List.of(
                List.of(), List.of(bus), List.of(underground), List.of(bus, underground), List.of(underground, bus));
        return choices.stream()
                .map(lines -> taking(lines, from, to))
                .filter(journey -> journey.legs.stream().noneMatch(leg -> leg.stops.size() == 1))
                .sorted(Comparator.comparingDouble(Journey::seconds))
                .limit(MOST_ALTERNATIVES)
                .toList();
    }

    public double seconds() {
        return legs.stream().mapToDouble(Leg::seconds).sum();
    }

    public double walkedMetres() {
        return legs.stream().mapToDouble(Leg::walkedMetres).sum();
    }

    public long transfers() {
        return legs.stream().filter(leg -> leg.kind == Kind.TRANSFER).count();
    }

    /** The lines meet in the centre. */
    private static Journey taking(List<TransitLine> lines, Point from, Point to) {
        List<Leg> legs = new ArrayList<>();
        Point here = from;
        for (int i = 0; i < lines.size(); i++) {
            Leg ride = ride(lines.get(i), here, i + 1 < lines.size() ? Point.CENTRE : to);
            legs.add(i == 0 ? walk(here, ride.path.start()) : onFoot(Kind.TRANSFER, List.of(here, ride.path.start())));
            legs.add(ride);
            here = ride.path.end();
        }
        legs.add(walk(here, to));
        return new Journey(legs);
    }

    private static Leg ride(TransitLine line, Point from, Point to) {
        int first = nearestStop(line, from);
        int last = nearestStop(line, to);
        List<Stop> stops = new ArrayList<>(line.stops().subList(Math.min(first, last), Math.max(first, last) + 1));
        if (last < first)
            Collections.reverse(stops);
        Polyline path = line.path().slice(line.stops().get(first).offset(), line.stops().get(last).offset());
        return new Leg(Kind.RIDE, path, line, stops);
    }

    private static int nearestStop(TransitLine line, Point place) {
        return line.stops().indexOf(
                Collections.min(line.stops(), Comparator.comparingDouble(stop -> stop.position().distanceTo(place))));
    }

    private static Leg walk(Point from, Point to) {
        Town town = Town.get();
        List<Point> points = new ArrayList<>(List.of(from));
        for (Edge edge : town.shortestPath(town.nearestJunction(from), town.nearestJunction(to), Edge::length))
            points.addAll(edge.path().points());
        points.add(to);
        return onFoot(Kind.WALK, points);
    }

    private static Leg onFoot(Kind kind, List<Point> points) {
        return new Leg(kind, new Polyline(points), null, List.of());
    }
}
