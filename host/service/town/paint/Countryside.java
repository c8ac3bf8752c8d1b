package service.town.paint;

import java.util.ArrayList;
import java.util.List;
import service.town.Point;
import service.town.Polyline;
import service.town.River;
import service.town.Town;

/**
 * What lies beyond the town, for looks only: the rest of the river, and settlements joined by roads. Each rank of
 * settlement stands on its own shaken lattice, whose cell (0, 0) is the town; a zoom shows the ranks that suit it.
 */
final class Countryside {
    private static final double VILLAGE_SPACING_M = 5200;
    private static final int RANK_FACTOR = 4;
    private static final double MIN_SPACING_DOTS = 64;
    private static final double RIVER_SOURCE_M = -260e3;
    private static final double RIVER_MOUTH_M = findRiverMouth();

    private static final String[] STEMS =
            "Ash Bel Brack Cald Dun Eller Farn Gill Hal Kel Lang Mar Nor Oster Pen Ros Sel Thorn Ul Var Wex Yar".split(
                    " ");
    private static final String[] ENDINGS = "bourne by combe dale den field ford holm mere stead ton worth".split(" ");

    private final Sheet sheet;
    private final int rank;
    private final double spacing;

    Countryside(Sheet sheet) {
        this.sheet = sheet;
        int least = 0;
        while (spacingOf(least) < sheet.dots(MIN_SPACING_DOTS))
            least++;
        rank = least;
        spacing = spacingOf(rank);
    }

    void paintSettlements(Theme theme) {
        if (rank > 1)
            return;
        forEachSettlement((column, row) -> {
            Point centre = place(column, row);
            double radius = spacing * (0.035 + 0.04 * Noise.at(column, row, 9));
            sheet.fill(Polyline.sample(0, 360, 6, bearing -> {
                Point out = Point.towards(bearing);
                return centre.plus(out.times(radius * (1 + Noise.smooth(column + out.x(), row + out.y(), 8))));
            }), theme.settlement);
        });
    }

    void paintRiver(Theme theme) {
        double step = Math.max(8, sheet.dots(2));
        double from = Math.max(RIVER_SOURCE_M, Math.floor(sheet.reach.getMinX() / step) * step);
        double to = Math.min(RIVER_MOUTH_M, Math.ceil(sheet.reach.getMaxX() / step) * step);
        if (from < to && sheet.zoom >= 4) {
            Polyline course = Polyline.sample(from, to, step, River::at);
            if (sheet.zoom >= 13)
                sheet.stroke(course, River.WIDTH_M + 30, theme.park);
            sheet.stroke(course, Math.max(River.WIDTH_M, sheet.dots(1.4)), theme.water);
        }
    }

    List<Polyline> roads() {
        List<Polyline> roads = new ArrayList<>();
        if (sheet.zoom >= 4) {
            sheet.forEachCell(spacing, 2, (column, row) -> {
                addRoad(roads, column, row, 1, 0);
                addRoad(roads, column, row, 0, 1);
            });
        }
        return roads;
    }

    List<Label> labels() {
        List<Label> labels = new ArrayList<>();
        forEachSettlement((column, row) -> {
            String name = STEMS[(int) (Noise.at(column, row, 20 + rank) * STEMS.length)]
                          + ENDINGS[(int) (Noise.at(column, row, 30 + rank) * ENDINGS.length)];
            labels.add(Label.marked(name, Label.Style.SETTLEMENT, place(column, row), sheet.zoom));
        });
        return labels;
    }

    private static double spacingOf(int rank) {
        return VILLAGE_SPACING_M * Math.pow(RANK_FACTOR, rank);
    }

    private static double findRiverMouth() {
        double x = 0;
        while (x < 3e6 && Terrain.elevation(River.at(x), 0) > -0.005)
            x += 5000;
        return x;
    }

    private static boolean isTown(long column, long row) {
        return column == 0 && row == 0;
    }

    private void forEachSettlement(Sheet.CellVisitor visitor) {
        sheet.forEachCell(spacing, 2, (column, row) -> {
            if (!isTown(column, row) && isDry(place(column, row)))
                visitor.visit(column, row);
        });
    }

    private Point place(long column, long row) {
        Point shake = new Point(Noise.at(column, row, rank) - 0.5, Noise.at(column, row, 10 + rank) - 0.5);
        return new Point(column, row).plus(shake.times(0.62)).times(spacing);
    }

    private boolean isDry(Point place) {
        return Terrain.elevation(place, spacing / 16) > 0.004;
    }

    private void addRoad(List<Polyline> roads, long column, long row, int east, int south) {
        boolean leaves = isTown(column, row);
        boolean arrives = isTown(column + east, row + south);
        if (!leaves && !arrives && Noise.at(column, row, 50 + east) < 0.22)
            return;
        Point from = leaves ? exit(east > 0 ? "Eastgate" : "Bridge Street") : place(column, row);
        Point to = arrives ? exit(east > 0 ? "Westgate" : "High Street") : place(column + east, row + south);
        Polyline chord = new Polyline(List.of(from, to));
        if (!chord.mayTouch(Sheet.grown(sheet.reach, spacing / 4)))
            return;
        Point aside = to.minus(from).right();
        Polyline road = Polyline.sample(0, 1, 1.0 / 48, t -> {
            double sway = Noise.fractal(t + 3 * column, 3 * row + east, 0.6, 0.1, 0.4, 70);
            return from.lerp(to, t).plus(aside.times(0.22 * sway * Math.sin(t * Math.PI)));
        });
        if (road.mayTouch(sheet.reach) && road.points().stream().allMatch(this::isDry))
            roads.add(road);
    }

    private static Point exit(String street) {
        return Town.get().street(street).path().end();
    }
}
