package service.routing;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.ToDoubleFunction;
import service.town.Edge;
import service.town.Point;
import service.town.Polyline;
import service.town.Street;
import service.town.Town;
import service.town.Traffic;

/** A way by car from one junction to another. */
public record Drive(List<Edge> edges) {
    /** How much slower a road seems for each earlier alternative that takes it. */
    private static final double REUSE_PENALTY = 1.6;

    /** The way from one turning to the next. */
    public record Stretch(Street street, Polyline path) {}

    /** Up to {@code count} different drives between the junctions nearest to two places, the quickest first. */
    public static List<Drive> between(Point from, Point to, int count, boolean withTraffic) {
        Town town = Town.get();
        ToDoubleFunction<Edge> seconds = withTraffic ? Drive::secondsInTraffic : Edge::seconds;
        double[] penalty = new double[town.edges().size()];
        Arrays.fill(penalty, 1);
        List<Drive> drives = new ArrayList<>();
        for (int attempt = 0; attempt < 2 * count && drives.size() < count; attempt++) {
            Drive drive = new Drive(town.shortestPath(town.nearestJunction(from), town.nearestJunction(to),
                    edge -> seconds.applyAsDouble(edge) * penalty[edge.id()]));
            drive.edges.forEach(edge -> penalty[edge.id()] *= REUSE_PENALTY);
            if (!drive.edges.isEmpty() && drives.stream().noneMatch(drive::takesTheWayOf))
                drives.add(drive);
        }
        return drives;
    }

    public Polyline path() {
        return Polyline.join(edges.stream().map(Edge::path).toList());
    }

    public List<Stretch> stretches() {
        List<Stretch> stretches = new ArrayList<>();
        for (int first = 0, next = 1; next <= edges.size(); next++) {
            Street street = edges.get(first).street();
            if (next == edges.size() || edges.get(next).street() != street) {
                stretches.add(new Stretch(street, new Drive(edges.subList(first, next)).path()));
                first = next;
            }
        }
        return stretches;
    }

    public int seconds() {
        return (int) edges.stream().mapToDouble(Edge::seconds).sum();
    }

    public int secondsInTraffic() {
        return (int) edges.stream().mapToDouble(Drive::secondsInTraffic).sum();
    }

    private boolean takesTheWayOf(Drive other) {
        return path().points().equals(other.path().points());
    }

    private static double secondsInTraffic(Edge edge) {
        return edge.seconds() / Traffic.flowOf(edge).speedShare();
    }
}
