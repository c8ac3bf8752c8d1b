package service.town;

import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import service.town.StreetPlan.Draft;

/** Turns the lines of the plan into streets, junctions and edges by cutting them where they cross. */
final class StreetGraph {
    /** Crossings nearer to each other than this are one junction. */
    private static final double JUNCTION_RADIUS_M = 17;

    private static final String[] NAMES =
            ("Alder Ash Aspen Barley Birch Bramble Brewer Candle Cedar Chapel Cherry Clover "
                    + "Cooper Copper Dove Dyer Elm Falcon Fern Ferry Finch Flax Garden Glover Harbour Hazel Holly Ivy Juniper "
                    + "Kiln Lantern Lark Laurel Linden Maple Mason Meadow Oak Orchard Plover Poplar Potter Quarry Reed Robin "
                    + "Rope Rowan Saddler School Spring Swan Tanner Thistle Vine Walnut Weaver Well Willow Wren")
                    .split(" ");
    private static final String[] NAME_ENDINGS = {"Street", "Lane", "Road", "Row", "Way"};

    final List<Street> streets = new ArrayList<>();
    final List<Junction> junctions = new ArrayList<>();
    final List<Edge> edges = new ArrayList<>();

    private record Cut(double offset, Point position) {}

    private int namesGiven;

    StreetGraph(List<Draft> drafts) {
        List<List<Cut>> cuts = new ArrayList<>();
        drafts.forEach(draft -> cuts.add(new ArrayList<>()));
        for (int a = 0; a < drafts.size(); a++) {
            for (int b = 0; b < a; b++)
                cross(drafts.get(a).path(), cuts.get(a), drafts.get(b).path(), cuts.get(b));
        }
        for (int i = 0; i < drafts.size(); i++)
            build(drafts.get(i), cuts.get(i));
    }

    private static void cross(Polyline first, List<Cut> firstCuts, Polyline second, List<Cut> secondCuts) {
        for (int i = 0; i + 1 < first.points().size(); i++) {
            Point a = first.points().get(i);
            Point alongA = first.points().get(i + 1).minus(a);
            Rectangle2D box = new Rectangle2D.Double();
            box.setFrameFromDiagonal(a.x(), a.y(), a.x() + alongA.x(), a.y() + alongA.y());
            if (!second.mayTouch(box))
                continue;
            for (int k = 0; k + 1 < second.points().size(); k++) {
                Point b = second.points().get(k);
                Point alongB = second.points().get(k + 1).minus(b);
                double shareA = b.minus(a).cross(alongB) / alongA.cross(alongB);
                double shareB = b.minus(a).cross(alongA) / alongA.cross(alongB);
                if (shareA >= 0 && shareA <= 1 && shareB >= 0 && shareB <= 1) {
                    Point position = a.plus(alongA.times(shareA));
                    firstCuts.add(new Cut(first.offsetOfPoint(i) + shareA * alongA.length(), position));
                    secondCuts.add(new Cut(second.offsetOfPoint(k) + shareB * alongB.length(), position));
                }
            }
        }
    }

    private void build(Draft draft, List<Cut> cuts) {
        Polyline line = draft.path();
        cuts.sort(Comparator.comparingDouble(Cut::offset));
        if (draft.leavesTown()) {
            cuts.add(new Cut(line.length(), line.end()));
        } else if (line.start().distanceTo(line.end()) < 1) {
            cuts.add(new Cut(cuts.get(0).offset() + line.length(), cuts.get(0).position()));
            line = Polyline.join(List.of(line, line));
        }
        if (cuts.isEmpty() || cuts.get(cuts.size() - 1).offset() - cuts.get(0).offset() < 3 * JUNCTION_RADIUS_M)
            return;

        List<Junction> stops = new ArrayList<>(List.of(junctionAt(cuts.get(0).position())));
        List<Polyline> stretches = new ArrayList<>();
        for (int i = 1; i < cuts.size(); i++) {
            Junction from = stops.get(stops.size() - 1);
            Junction to = junctionAt(cuts.get(i).position());
            if (to != from) {
                stops.add(to);
                stretches.add(between(from, line.slice(cuts.get(i - 1).offset(), cuts.get(i).offset()), to));
            }
        }

        String name = draft.name() != null ? draft.name() : nextName();
        Street street = new Street(streets.size(), name, draft.roadClass(), Polyline.join(stretches));
        streets.add(street);
        for (int i = 0; i < stretches.size(); i++) {
            Polyline path = stretches.get(i);
            boolean bridge = River.offsetOf(path.start()) * River.offsetOf(path.end()) < 0;
            edges.add(new Edge(edges.size(), street, stops.get(i), stops.get(i + 1), path, bridge));
        }
    }

    /** A stretch with its ends drawn to two junctions, which may lie a little off it; the shift is spread evenly. */
    private static Polyline between(Junction from, Polyline stretch, Junction to) {
        Point startShift = from.position().minus(stretch.start());
        Point endShift = to.position().minus(stretch.end());
        List<Point> points = new ArrayList<>(List.of(from.position()));
        for (int i = 0; i < stretch.points().size(); i++) {
            double offset = stretch.offsetOfPoint(i);
            if (offset > 2 && offset < stretch.length() - 2)
                points.add(stretch.points().get(i).plus(startShift.lerp(endShift, offset / stretch.length())));
        }
        points.add(to.position());
        return new Polyline(points);
    }

    private Junction junctionAt(Point position) {
        for (Junction junction : junctions) {
            if (junction.position().distanceTo(position) < JUNCTION_RADIUS_M)
                return junction;
        }
        junctions.add(new Junction(junctions.size(), position));
        return junctions.get(junctions.size() - 1);
    }

    /** The counts of names and endings have no common factor, so no pair comes twice. */
    private String nextName() {
        int n = namesGiven++;
        return NAMES[n * 7 % NAMES.length] + " " + NAME_ENDINGS[n % NAME_ENDINGS.length];
    }
}
