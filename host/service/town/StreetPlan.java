package service.town;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;
import java.util.Random;
import java.util.function.DoubleFunction;
import java.util.function.Predicate;

/**
 * The town as its surveyor drew it: a round old town, a bent grid about it, two embankments and a ring road. The lines
 * overshoot their last crossings; {@link StreetGraph} trims them.
 */
final class StreetPlan {
    /** A line that may become a street. One without a name is given one; a road out of town keeps its far end. */
    record Draft(String name, RoadClass roadClass, Polyline path, boolean leavesTown) {}

    static final double OLD_TOWN_RADIUS_M = 300;

    private static final double CIRCUS_RADIUS_M = 62;
    private static final double INNER_RING_RADIUS_M = 178;
    private static final double EMBANKMENT_OFFSET_M = River.WIDTH_M / 2 + 24;
    private static final double STEP_M = 16;
    private static final double REACH_M = 1700;
    private static final Point RING_CENTRE = new Point(0, 170);

    /** Where the lines of the grid lie before it is bent. */
    private static final int[] COLUMNS = {
            -1190, -1060, -915, -790, -640, -505, -375, -235, -120, 0, 125, 240, 385, 520, 660, 800, 925, 1065, 1190};
    private static final int[] ROWS = {
            -800, -690, -585, -480, -375, -230, -115, 0, 115, 225, 370, 480, 590, 700, 815, 925, 1030, 1135};

    private final List<Draft> drafts = new ArrayList<>();
    private final List<Park> parks = new ArrayList<>();
    private final Random random = new Random(11);

    StreetPlan() {
        layParks();
        layMainRoads();
        layOldTown();
        layGrid();
    }

    List<Draft> drafts() {
        return drafts;
    }

    List<Park> parks() {
        return parks;
    }

    /** The ring road, which is the town's limit. */
    static Polyline limit() {
        return Polyline.sample(
                0, 360, 1, bearing -> RING_CENTRE.plus(Point.towards(bearing).times(ringRadius(bearing))));
    }

    /** How far inside the ring road a place lies; negative outside. */
    static double depthInTown(Point place) {
        return ringRadius(RING_CENTRE.bearingTo(place)) - RING_CENTRE.distanceTo(place);
    }

    private static double ringRadius(double bearing) {
        double angle = Math.toRadians(bearing);
        return 1160 - 110 * Math.cos(2 * angle + 0.3) + 38 * Math.sin(3 * angle + 1) + 16 * Math.sin(5 * angle);
    }

    private static Point bend(double u, double v) {
        return new Point(u + 0.10 * v + 62 * Math.sin(v / 430) + 30 * Math.sin(u / 520) * Math.sin(v / 330),
                v - 0.15 * u + 58 * Math.sin(u / 390) + 26 * Math.sin(v / 450) * Math.sin(u / 280));
    }

    private static Polyline line(double from, double to, DoubleFunction<Point> curve) {
        return Polyline.sample(from, to, STEP_M, curve);
    }

    private static Polyline column(double u) {
        return line(-REACH_M, REACH_M, v -> bend(u, v));
    }

    private static Polyline row(double v) {
        return line(-REACH_M, REACH_M, u -> bend(u, v));
    }

    private static Polyline circle(double radius) {
        return Polyline.sample(0, 360, 5, bearing -> Point.towards(bearing + 2).times(radius));
    }

    private void layParks() {
        parks.add(new Park("Market Green", circle(CIRCUS_RADIUS_M - 9), List.of(circle(11)), List.of(circle(26))));
        layPark("Heron Park", 385, -375, 800, -115, true);
        layPark("Abbey Gardens", -790, -230, -505, 0, false);
        layPark("Millpond Common", -505, 815, -120, 1030, true);
        layPark("Foundry Fields", 240, 700, 520, 925, false);
        layPark("Beacon Hill", -375, -690, -120, -480, false);
    }

    /** A park that fills the blocks between four lines of the grid. */
    private void layPark(String name, double west, double north, double east, double south, boolean hasPond) {
        double verge = 9;
        Point middle = new Point((west + east) / 2, (north + south) / 2);
        Point half = new Point((east - west) / 2 - verge, (south - north) / 2 - verge);
        ParkFrame frame = (a, b) -> bend(middle.x() + a * half.x(), middle.y() + b * half.y());

        Polyline outline = Polyline.join(List.of(Polyline.sample(-1, 1, 0.1, t -> frame.at(t, -1)),
                Polyline.sample(-1, 1, 0.1, t -> frame.at(1, t)), Polyline.sample(1, -1, 0.1, t -> frame.at(t, 1)),
                Polyline.sample(1, -1, 0.1, t -> frame.at(-1, t))));
        double walk = hasPond ? 0.68 : 0.5;
        List<Polyline> footpaths = new ArrayList<>(List.of(frame.loop(walk)));
        for (int gate = 0; gate < 4; gate++) {
            double angle = Math.PI / 4 + gate * Math.PI / 2;
            footpaths.add(Polyline.sample(0, 1, 0.1, t -> {
                double radius = ParkFrame.wobble(angle) * walk * (1 - t) + Math.sqrt(2) * t;
                return frame.polar(angle + 0.12 * Math.sin(t * Math.PI), radius);
            }));
        }
        parks.add(new Park(name, outline, hasPond ? List.of(frame.loop(0.42)) : List.of(), footpaths));
    }

    /** Places within a park, whose sides lie at -1 and 1. */
    private interface ParkFrame {
        Point at(double across, double down);

        static double wobble(double angle) {
            return 1 + 0.13 * Math.sin(3 * angle + 1) + 0.09 * Math.sin(2 * angle);
        }

        default Point polar(double angle, double radius) {
            return at(radius * Math.cos(angle), radius * Math.sin(angle));
        }

        default Polyline loop(double radius) {
            return Polyline.sample(0, 2 * Math.PI, 0.1, angle -> polar(angle, radius * wobble(angle)));
        }
    }

    private void layMainRoads() {
        drafts.add(new Draft("Ring Road", RoadClass.HIGHWAY, limit(), false));
        double start = CIRCUS_RADIUS_M - STEP_M;
        drafts.add(new Draft("High Street", RoadClass.HIGHWAY, line(-start, -1150, v -> bend(0, v)), true));
        drafts.add(new Draft("Bridge Street", RoadClass.HIGHWAY, line(start, 1480, v -> bend(0, v)), true));
        drafts.add(new Draft("Eastgate", RoadClass.HIGHWAY, line(start, 1500, u -> bend(u, 0)), true));
        drafts.add(new Draft("Westgate", RoadClass.HIGHWAY, line(-start, -1550, u -> bend(u, 0)), true));

        Polyline river = line(-REACH_M, REACH_M, River::at);
        layInTown("North Quay", RoadClass.AVENUE, river.shifted(-EMBANKMENT_OFFSET_M));
        layInTown("South Quay", RoadClass.STREET, river.shifted(EMBANKMENT_OFFSET_M));
        layInTown("Mill Avenue", RoadClass.AVENUE, column(-790));
        layInTown("Foundry Avenue", RoadClass.AVENUE, column(800));
        layInTown("College Avenue", RoadClass.AVENUE, row(-480));
        layInTown("Southfield Avenue", RoadClass.AVENUE, row(815));
        layInTown("Priory Road", RoadClass.AVENUE, line(start, REACH_M, t -> bend(-0.725 * t, -0.69 * t)));
    }

    private void layOldTown() {
        drafts.add(new Draft("Market Circus", RoadClass.HIGHWAY, circle(CIRCUS_RADIUS_M), false));
        drafts.add(new Draft("Guild Crescent", RoadClass.STREET, circle(INNER_RING_RADIUS_M), false));
        drafts.add(new Draft("Old Wall Boulevard", RoadClass.AVENUE, circle(OLD_TOWN_RADIUS_M), false));
        Iterator<String> names = List.of("Bell Lane", "Mint Lane", "Salt Lane").iterator();
        for (int bearing : new int[] {40, 128, 222}) {
            Polyline spoke = line(CIRCUS_RADIUS_M - STEP_M, OLD_TOWN_RADIUS_M + STEP_M, Point.towards(bearing)::times);
            drafts.add(new Draft(names.next(), RoadClass.STREET, spoke, false));
        }
    }

    private void layGrid() {
        for (int u : COLUMNS) {
            if (u != 0 && u != -790 && u != 800)
                layBackStreets(column(u), u, EMBANKMENT_OFFSET_M, 1100);
        }
        for (int v : ROWS) {
            if (v != 0 && v != -480 && v != 815)
                layBackStreets(row(v), v, EMBANKMENT_OFFSET_M + 48, 760);
        }
    }

    /**
     * Lays a line of the grid as several streets, broken by the river, the parks, the old town and a gap or two. A line
     * that would only graze the old town or the ring road keeps clear of it.
     */
    private void layBackStreets(Polyline line, double position, double riverClearance, double grazingPosition) {
        double oldTown = OLD_TOWN_RADIUS_M + (Math.abs(position) > OLD_TOWN_RADIUS_M - 50 ? 45 : 0);
        double ringClearance = Math.abs(position) > grazingPosition ? 40 : 0;
        List<Point> gaps = List.of(
                line.pointAt(random.nextDouble() * line.length()), line.pointAt(random.nextDouble() * line.length()));
        Predicate<Point> open = place
                -> depthInTown(place) > ringClearance && place.length() > oldTown
                           && Math.abs(River.offsetOf(place)) > riverClearance
                           && gaps.stream().allMatch(gap -> gap.distanceTo(place) > 24)
                           && parks.stream().noneMatch(park -> park.outline().encloses(place));
        runs(line, open).forEach(run -> drafts.add(new Draft(null, RoadClass.STREET, run, false)));
    }

    private void layInTown(String name, RoadClass roadClass, Polyline line) {
        drafts.add(new Draft(name, roadClass, runs(line, place -> depthInTown(place) > 0).get(0), false));
    }

    /** The stretches of a line that pass a test, each with one point more at both ends. */
    private static List<Polyline> runs(Polyline line, Predicate<Point> test) {
        List<Point> points = line.points();
        List<Polyline> runs = new ArrayList<>();
        int first = -1;
        for (int i = 0; i < points.size(); i++) {
            boolean passes = i + 1 < points.size() && test.test(points.get(i));
            if (passes && first < 0) {
                first = Math.max(i - 1, 0);
            } else if (!passes && first >= 0) {
                runs.add(new Polyline(points.subList(first, i + 1)));
                first = -1;
            }
        }
        return runs;
    }
}
