package service.panoramas;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import service.town.Edge;
import service.town.House;
import service.town.Point;
import service.town.Street;
import service.town.Town;

/** A place where a panorama was taken: there is one at every junction, and one every 35 m or so in between. */
public record Node(String id, Point position, List<Link> links) {
    /** The way to a neighbour; the bearing is in degrees. */
    public record Link(String id, Street street, double bearing) {}

    public static final double EYE_HEIGHT_M = 2.5;

    private static final double SPACING_M = 35;
    private static final double SEARCH_RADIUS_M = 150;
    private static final double MARKER_RADIUS_M = 55;
    private static final Map<String, Node> ALL = survey();

    public static Optional<Node> withId(String id) {
        return Optional.ofNullable(ALL.get(id));
    }

    public static Optional<Node> near(Point place) {
        return ALL.values()
                .stream()
                .min(Comparator.comparingDouble(node -> node.position.distanceTo(place)))
                .filter(node -> node.position.distanceTo(place) <= SEARCH_RADIUS_M);
    }

    /** The bearing of the picture's left edge, chosen so that its first third, the preview, looks along the street. */
    public double originBearing() {
        return links.get(0).bearing - 60;
    }

    /** The houses that get a plate: the near ones that face one of this node's streets. */
    public List<House> markedHouses() {
        return Town.get()
                .houses()
                .stream()
                .filter(house -> house.door().distanceTo(position) < MARKER_RADIUS_M)
                .filter(house -> links.stream().anyMatch(link -> link.street.equals(house.street())))
                .toList();
    }

    private static Map<String, Node> survey() {
        Map<String, Node> nodes = new LinkedHashMap<>();
        for (Edge edge : Town.get().edges()) {
            int steps = (int) Math.max(1, Math.round(edge.length() / SPACING_M));
            Node previous = null;
            for (int step = 0; step <= steps; step++) {
                String id = step == 0       ? "j" + edge.from().id()
                            : step == steps ? "j" + edge.to().id()
                                            : "e" + edge.id() + "-" + step;
                Point position = edge.path().pointAt(edge.length() * step / steps);
                Node node = nodes.computeIfAbsent(id, key -> new Node(key, position, new ArrayList<>()));
                if (previous != null) {
                    previous.linkTo(node, edge.street());
                    node.linkTo(previous, edge.street());
                }
                previous = node;
            }
        }
        return nodes;
    }

    private void linkTo(Node other, Street street) {
        links.add(new Link(other.id, street, position.bearingTo(other.position)));
    }
}
