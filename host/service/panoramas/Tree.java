package service.panoramas;

import static service.town.paint.Colours.blend;

import java.util.ArrayList;
import java.util.List;
import service.town.House;
import service.town.Point;
import service.town.paint.Noise;

/** A round crown on a trunk. Trees stand on a shaken lattice, wherever there is room, the same from every node. */
record Tree(Point place, double radius) {
    private static final double SPACING_M = 13;
    private static final int CELLS_IN_SIGHT = 12;
    private static final double TRUNK_RADIUS_M = 0.22;
    private static final double BARE_TRUNK_M = 2.2;

    private static final int BARK = 0x54432F;
    private static final int SHADED_LEAVES = 0x24451F;
    private static final int SUNLIT_LEAVES = 0x7BA446;

    static List<Tree> around(Point eye, Ground ground, List<House> houses) {
        List<Tree> trees = new ArrayList<>();
        long firstColumn = Math.round(eye.x() / SPACING_M) - CELLS_IN_SIGHT;
        long firstRow = Math.round(eye.y() / SPACING_M) - CELLS_IN_SIGHT;
        for (long row = firstRow; row <= firstRow + 2 * CELLS_IN_SIGHT; row++) {
            for (long column = firstColumn; column <= firstColumn + 2 * CELLS_IN_SIGHT; column++) {
                Point place =
                        new Point(column + Noise.at(column, row, 1), row + Noise.at(column, row, 2)).times(SPACING_M);
                Tree tree = new Tree(place, 2.2 + 2 * Noise.at(column, row, 3));
                if (ground.isGrass(place.minus(eye), 1) && houses.stream().noneMatch(tree::touches))
                    trees.add(tree);
            }
        }
        return trees;
    }

    void meet(Point eye, Point heading, List<Photographer.Obstacle> obstacles) {
        Point ahead = place.minus(eye);
        if (heading.dot(ahead) > 0 && Math.abs(heading.cross(ahead)) < 1.2 * radius)
            obstacles.add(new Slice(this, heading.dot(ahead), heading.cross(ahead)));
    }

    private record Slice(Tree tree, double distance, double aside) implements Photographer.Obstacle {
        @Override
        public int colourAt(double height) {
            double up = (height - BARE_TRUNK_M - tree.radius) / tree.radius;
            if (up > 1.2)
                return Photographer.MISSED;
            double foliage = Noise.fractal(aside + tree.place.x(), height, 1.5, 0.15, 0.7, 95);
            if (Math.sqrt(up * up + aside * aside / (tree.radius * tree.radius)) < 1 + 0.2 * foliage)
                return blend(SHADED_LEAVES, SUNLIT_LEAVES, 0.45 + 0.3 * up + 0.55 * foliage);
            return up < 0 && Math.abs(aside) < TRUNK_RADIUS_M ? BARK : Photographer.MISSED;
        }
    }

    private boolean touches(House house) {
        return house.centre().distanceTo(place) < house.centre().distanceTo(house.corners().get(0)) + 1;
    }
}
