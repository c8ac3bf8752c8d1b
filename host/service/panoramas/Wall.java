package service.panoramas;

import static service.town.paint.Colours.blend;
import static service.town.paint.Colours.shade;

import java.util.ArrayList;
import java.util.List;
import service.town.House;
import service.town.Point;
import service.town.Town;
import service.town.paint.Noise;

/** One side of a house: a plinth, storeys of windows, a cornice and a steep roof. The front has a door or a shop. */
final class Wall {
    private static final double STOREY_M = 3.3;
    private static final double PLINTH_M = 0.6;
    private static final double CORNICE_M = 0.35;
    private static final double ROOF_M = 2;
    private static final double BAY_M = 3.1;
    private static final double FRAME_M = 0.1;

    private static final int[] PLASTERS = {0xEBD9B4, 0xD9A382, 0xE9E4D8, 0xC4CFC4, 0xE3C287, 0xB9765C, 0xC9D3DE};
    private static final int[] ROOFS = {0x9A4F3A, 0x5F626A, 0xA9643F};
    private static final int[] PAINTS = {0x2F6B58, 0x8E3131, 0x2F4F7F};
    private static final int TRIM = 0xF7F4EC;
    private static final int GLASS = 0x2F4252;
    private static final int REFLECTION = 0x8FB0C9;

    private final House house;
    private final Point start;
    private final Point span;
    private final boolean front;
    private final boolean shop;
    private final int bays;
    private final double light;

    private Wall(House house, int side, boolean shop) {
        this.house = house;
        this.shop = shop;
        start = house.corners().get(side);
        span = house.corners().get((side + 1) % 4).minus(start);
        front = side == 0;
        bays = (int) (span.length() / BAY_M);
        Point outward = Point.towards(house.centre().bearingTo(start.plus(span.times(0.5))));
        light = 0.14 * outward.dot(Photographer.SUN) - 0.1;
    }

    static List<Wall> of(House house) {
        boolean shop = Town.get().shopIn(house).isPresent();
        List<Wall> walls = new ArrayList<>();
        for (int side = 0; side < 4; side++)
            walls.add(new Wall(house, side, shop && side == 0));
        return walls;
    }

    void meet(Point eye, Point heading, List<Photographer.Obstacle> obstacles) {
        Point ahead = start.minus(eye);
        double distance = ahead.cross(span) / heading.cross(span);
        double share = ahead.cross(heading) / heading.cross(span);
        if (distance > 0 && share >= 0 && share < 1)
            obstacles.add(new Strip(this, distance, share));
    }

    private record Strip(Wall wall, double distance, double share) implements Photographer.Obstacle {
        @Override
        public int colourAt(double height) {
            int colour = wall.colourAt(share, height);
            return colour == Photographer.MISSED ? colour : shade(colour, wall.light);
        }
    }

    private int colourAt(double share, double height) {
        double overEaves = height - PLINTH_M - house.storeys() * STOREY_M;
        if (overEaves > CORNICE_M + ROOF_M)
            return Photographer.MISSED;
        if (overEaves > CORNICE_M)
            return shade(pick(ROOFS), -0.4 * (overEaves % 0.33));
        if (overEaves > 0)
            return TRIM;

        int bay = (int) (share * bays);
        double across = Math.abs(share * bays - bay - 0.5) * span.length() / bays;
        if (front && bay == bays / 2 && across < 0.75 && height < 2.7)
            return across > 0.75 - FRAME_M || height > 2.7 - FRAME_M ? TRIM : pick(PAINTS);
        if (height < PLINTH_M)
            return shade(pick(PLASTERS), -0.35);
        if (shop && height < PLINTH_M + STOREY_M)
            return height > 3.1 ? ((int) (share * bays * 6) % 2 == 0 ? pick(PAINTS) : TRIM)
                                : window(across, height - 1.8, 1.25, 1.1);
        return window(across, (height - PLINTH_M) % STOREY_M - 1.65, 0.65, 0.9);
    }

    /** The plaster around a window of the given half sizes, or the window; places count from its middle. */
    private int window(double across, double up, double halfWidth, double halfHeight) {
        double inside = Math.min(halfWidth - across, halfHeight - Math.abs(up));
        if (inside < 0)
            return up < -halfHeight && inside > -FRAME_M ? shade(pick(PLASTERS), -0.25) : pick(PLASTERS);
        boolean onBar = across < FRAME_M / 3 || Math.abs(up - halfHeight / 3) < FRAME_M / 3;
        return inside < FRAME_M || onBar ? TRIM : blend(GLASS, REFLECTION, 0.3 + 0.3 * up);
    }

    private int pick(int[] colours) {
        return colours[(int) (Noise.at(house.id(), colours[0], 0) * colours.length)];
    }
}
