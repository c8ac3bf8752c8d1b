package service.town;

import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;
import java.util.NoSuchElementException;
import java.util.Optional;
import java.util.PriorityQueue;
import java.util.function.ToDoubleFunction;

/**
 * The invented town from which all of the service's content derives: about 2.5 by 2 km around {@link Point#CENTRE},
 * the same in every run. Immutable, so any thread may use it. Every junction can be reached from every other.
 */
public final class Town {
    public static final String NAME = "Alderwick";
    public static final String COUNTRY = "Vorland";

    private static final Town INSTANCE = new Town();

    private final List<Street> streets;
    private final List<Junction> junctions;
    private final List<Edge> edges;
    private final List<List<Edge>> exits = new ArrayList<>();
    private final List<Park> parks;
    private final List<House> houses;
    private final List<Shop> shops;
    private final TransitLine bus;
    private final TransitLine underground;
    private final Polyline limit = StreetPlan.limit();

    private Town() {
        StreetPlan plan = new StreetPlan();
        parks = List.copyOf(plan.parks());

        StreetGraph graph = new StreetGraph(plan.drafts());
        streets = List.copyOf(graph.streets);
        junctions = List.copyOf(graph.junctions);
        edges = List.copyOf(graph.edges);
        junctions.forEach(junction -> exits.add(new ArrayList<>()));
        for (Edge edge : edges) {
            exits.get(edge.from().id()).add(edge);
            exits.get(edge.to().id()).add(edge.reversed());
        }

        Builder builder = new Builder(streets, parks);
        houses = List.copyOf(builder.houses);
        shops = List.copyOf(builder.shops);
        bus = Transit.bus(this);
        underground = Transit.underground(this);
    }

    public static Town get() {
        return INSTANCE;
    }

    public List<Street> streets() {
        return streets;
    }

    public List<Junction> junctions() {
        return junctions;
    }

    /** Every edge once, street by street, in the order and direction of its street. */
    public List<Edge> edges() {
        return edges;
    }

    public List<Park> parks() {
        return parks;
    }

    public List<House> houses() {
        return houses;
    }

    public List<Shop> shops() {
        return shops;
    }

    public TransitLine bus() {
        return bus;
    }

    public TransitLine underground() {
        return underground;
    }

    public List<TransitLine> lines() {
        return List.of(bus, underground);
    }

    /** The closed line around the built-up area. */
    public Polyline limit() {
        return limit;
    }

    public boolean contains(Point place) {
        return StreetPlan.depthInTown(place) >= 0;
    }

    /** The street of a name that must exist, such as "High Street", "Bridge Street", "Eastgate" or "Ring Road". */
    public Street street(String name) {
        return streets.stream()
                .filter(street -> street.name().equals(name))
                .findFirst()
                .orElseThrow(() -> new NoSuchElementException(name));
    }

    public List<House> housesOf(Street street) {
        return houses.stream().filter(house -> house.street().equals(street)).toList();
    }

    public Optional<Shop> shopIn(House house) {
        return shops.stream().filter(shop -> shop.house().id() == house.id()).findFirst();
    }

    /** The edges at a junction, each directed away from it. */
    public List<Edge> edgesFrom(Junction junction) {
        return Collections.unmodifiableList(exits.get(junction.id()));
    }

    /** Where the junction lies that is nearest to these metres from the centre. */
    public static Point junctionNear(double x, double y) {
        return get().nearestJunction(new Point(x, y)).position();
    }

    public Junction nearestJunction(Point place) {
        return least(junctions, junction -> junction.position().distanceTo(place));
    }

    public Edge nearestEdge(Point place) {
        return least(edges, edge -> edge.path().distanceTo(place));
    }

    public House nearestHouse(Point place) {
        return least(houses, house -> house.centre().distanceTo(place));
    }

    /** The cheapest way, as edges directed along it; empty from a junction to itself. Costs are finite and positive. */
    public List<Edge> shortestPath(Junction from, Junction to, ToDoubleFunction<Edge> cost) {
        record Reach(Junction junction, Edge by, double cost) {}

        Reach[] settled = new Reach[junctions.size()];
        PriorityQueue<Reach> frontier = new PriorityQueue<>(Comparator.comparingDouble(Reach::cost));
        frontier.add(new Reach(from, null, 0));
        while (settled[to.id()] == null) {
            Reach reach = frontier.remove();
            if (settled[reach.junction().id()] == null) {
                settled[reach.junction().id()] = reach;
                for (Edge edge : edgesFrom(reach.junction()))
                    frontier.add(new Reach(edge.to(), edge, reach.cost() + cost.applyAsDouble(edge)));
            }
        }

        List<Edge> path = new ArrayList<>();
        for (Edge edge = settled[to.id()].by(); edge != null; edge = settled[edge.from().id()].by())
            path.add(edge);
        Collections.reverse(path);
        return path;
    }

    private static <T> T least(List<T> items, ToDoubleFunction<T> measure) {
        return Collections.min(items, Comparator.comparingDouble(measure));
    }
}
