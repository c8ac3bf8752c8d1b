package service.panoramas;

import static service.town.paint.Colours.blend;

import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import service.town.House;
import service.town.Point;
import service.town.Town;
import service.town.paint.Noise;

/**
 * Takes a node's picture by casting rays. Everything in town stands upright, so all the pixels of a column meet the
 * same things at the same distances: those are found once, on the plan, and each pixel only compares heights.
 */
final class Photographer {
    /** Something that a column's ray passes through. It hides what is behind it between two heights. */
    interface Obstacle {
        double distance();

        /** As 0xRRGGBB, or {@link #MISSED}. */
        int colourAt(double height);
    }

    static final int MISSED = -1;
    static final double RANGE_M = 320;
    static final Point SUN = Point.towards(220);

    private static final int ZENITH = 0x3F7FCB;
    private static final int HAZE = 0xD3E3EF;
    private static final int CLOUD = 0xFAFBFD;
    private static final double HAZE_DISTANCE_M = 800;

    private final Node node;
    private final Ground ground;
    private final List<Wall> walls = new ArrayList<>();
    private final List<Tree> trees;

    Photographer(Node node) {
        this.node = node;
        ground = new Ground(node.position());
        List<House> houses = Town.get()
                                     .houses()
                                     .stream()
                                     .filter(house -> house.centre().distanceTo(node.position()) < RANGE_M)
                                     .toList();
        houses.forEach(house -> walls.addAll(Wall.of(house)));
        trees = Tree.around(node.position(), ground, houses);
    }

    /** Each pixel is the mean of two rays on its diagonal, which smooths upright and level edges alike. */
    BufferedImage tile(Level level, int column, int row) {
        BufferedImage picture = new BufferedImage(Level.TILE_PX, Level.TILE_PX, BufferedImage.TYPE_INT_RGB);
        double step = level.degreesPerTile() / Level.TILE_PX;
        double left = node.originBearing() + column * level.degreesPerTile();
        double top = level.topDegrees() - row * level.degreesPerTile();
        double[] slopes = new double[2 * Level.TILE_PX];
        for (int i = 0; i < slopes.length; i++)
            slopes[i] = Math.tan(Math.toRadians(top - (i + 0.5) * step / 2));

        for (int x = 0; x < Level.TILE_PX; x++) {
            Column first = new Column(left + (x + 0.25) * step);
            Column second = new Column(left + (x + 0.75) * step);
            for (int y = 0; y < Level.TILE_PX; y++)
                picture.setRGB(x, y, blend(first.colourAt(slopes[2 * y]), second.colourAt(slopes[2 * y + 1]), 0.5));
        }
        return picture;
    }

    private final class Column {
        private final Point heading;
        private final Ground groundAhead;
        private final List<Obstacle> obstacles = new ArrayList<>();

        Column(double bearing) {
            heading = Point.towards(bearing);
            groundAhead = ground.along(heading);
            walls.forEach(wall -> wall.meet(node.position(), heading, obstacles));
            trees.forEach(tree -> tree.meet(node.position(), heading, obstacles));
            obstacles.sort(Comparator.comparingDouble(Obstacle::distance));
        }

        int colourAt(double slope) {
            for (Obstacle obstacle : obstacles) {
                double height = Node.EYE_HEIGHT_M + slope * obstacle.distance();
                if (height < 0)
                    break;
                int colour = obstacle.colourAt(height);
                if (colour != MISSED)
                    return hazy(colour, obstacle.distance());
            }
            if (slope >= 0)
                return sky(slope);
            double distance = -Node.EYE_HEIGHT_M / slope;
            return hazy(groundAhead.colourAt(heading.times(distance)), distance);
        }

        private int sky(double slope) {
            Point overhead = heading.times(1 / (slope + 0.12));
            double cloud = 3 * Noise.fractal(overhead.x(), overhead.y(), 1.1, 0.06, 0.55, 90) - 0.25;
            return blend(blend(HAZE, ZENITH, Math.sqrt(slope)), CLOUD, Math.min(cloud, 0.92) * Math.min(1, 7 * slope));
        }

        private static int hazy(int colour, double distance) {
            return blend(colour, HAZE, distance / (distance + HAZE_DISTANCE_M));
        }
    }
}
