package service.town;

import java.util.ArrayList;
import java.util.BitSet;
import java.util.List;
import java.util.Random;

/** Lines the streets with houses, tall and close in the middle of town and small towards its edge, and opens shops. */
final class Builder {
    private static final double CELL_M = 2;
    private static final int CELLS_A_SIDE = 2048;
    private static final double PAVEMENT_M = 4;
    private static final double SHOP_SPACING_M = 105;

    private static final String[] SHOP_NAMES = ("Amber Anchor Bluebell Compass Crown Fox Golden Harvest Heron Kestrel "
                                                + "Lantern Magpie Minster Otter Pilgrim Riverside Silver Sundial Wend")
                                                       .split(" ");

    final List<House> houses = new ArrayList<>();
    final List<Shop> shops = new ArrayList<>();

    private final BitSet taken = new BitSet(CELLS_A_SIDE * CELLS_A_SIDE);
    private final List<Park> parks;
    private final Random random = new Random(5);

    Builder(List<Street> streets, List<Park> parks) {
        this.parks = parks;
        streets.forEach(this::reserve);
        for (Street street : streets) {
            buildSide(street, -1);
            buildSide(street, 1);
        }
        houses.forEach(this::offerToTrade);
    }

    private void reserve(Street street) {
        double half = street.roadClass().widthMetres() / 2 + PAVEMENT_M / 2;
        Polyline path = street.path();
        for (double offset = 0; offset < path.length(); offset += CELL_M) {
            Point middle = path.pointAt(offset);
            Point across = Point.towards(path.bearingAt(offset)).right();
            for (double side = -half; side <= half; side += CELL_M)
                taken.set(cellOf(middle.plus(across.times(side))));
        }
    }

    private void buildSide(Street street, int side) {
        Polyline path = street.path();
        int number = side < 0 ? 1 : 2;
        double offset = 8;
        while (offset < path.length() - 20) {
            double urbanity = Math.max(0, Math.min(1, 1.3 - path.pointAt(offset).length() / 850));
            double width = 13 + random.nextDouble() * (7 + 20 * urbanity) + 8 * urbanity;
            double depth = 11 + random.nextDouble() * (4 + 8 * urbanity) + 5 * urbanity;
            double setback = street.roadClass().widthMetres() / 2 + PAVEMENT_M + 1 + 4 * (1 - urbanity);

            Point start = path.pointAt(offset);
            Point along = Point.towards(start.bearingTo(path.pointAt(offset + width)));
            Point back = along.right().times(side);
            Point left = start.plus(back.times(setback));
            Point right = left.plus(along.times(width));
            List<Point> corners = List.of(left, right, right.plus(back.times(depth)), left.plus(back.times(depth)));
            if (claim(corners)) {
                int storeys = 1 + (int) (2.5 * urbanity + random.nextDouble() * (1.6 + urbanity));
                houses.add(new House(houses.size(), street, number, corners, storeys));
                number += 2;
                offset += width + 4 + (1 - urbanity) * (5 + 12 * random.nextDouble());
            } else {
                offset += 4;
            }
        }
    }

    /** Takes a plot if all of it is free building land. */
    private boolean claim(List<Point> corners) {
        if (corners.stream().anyMatch(corner -> taken.get(cellOf(corner)) || !isBuildingLand(corner)))
            return false;
        Point origin = corners.get(0);
        Point along = corners.get(1).minus(origin);
        Point back = corners.get(3).minus(origin);
        int columns = (int) (along.length() / CELL_M * 1.4);
        int rows = (int) (back.length() / CELL_M * 1.4);
        int[] cells = new int[(columns + 1) * (rows + 1)];
        for (int i = 0; i < cells.length; i++) {
            double u = (double) (i % (columns + 1)) / columns;
            double v = (double) (i / (columns + 1)) / rows;
            cells[i] = cellOf(origin.plus(along.times(u)).plus(back.times(v)));
            if (taken.get(cells[i]))
                return false;
        }
        for (int cell : cells) {
            taken.set(cell - 1, cell + 2);
            taken.set(cell - CELLS_A_SIDE);
            taken.set(cell + CELLS_A_SIDE);
        }
        return true;
    }

    private boolean isBuildingLand(Point place) {
        return StreetPlan.depthInTown(place) > 0 && Math.abs(River.offsetOf(place)) > River.WIDTH_M / 2 + 26
                && parks.stream().noneMatch(park -> park.outline().encloses(place));
    }

    /** Shops keep to the main streets and the old town, thinning out with the distance from the market. */
    private void offerToTrade(House house) {
        Point place = house.centre();
        boolean busy = house.street().roadClass() != RoadClass.STREET || place.length() < StreetPlan.OLD_TOWN_RADIUS_M;
        double spacing = SHOP_SPACING_M + place.length() / 5;
        if (busy && shops.stream().allMatch(shop -> shop.position().distanceTo(place) > spacing)) {
            int id = shops.size();
            Shop.Category category = Shop.Category.values()[id % Shop.Category.values().length];
            shops.add(new Shop(id, SHOP_NAMES[id % SHOP_NAMES.length] + " " + category.title(), category, house));
        }
    }

    private static int cellOf(Point place) {
        return (int) (place.y() / CELL_M + CELLS_A_SIDE / 2) * CELLS_A_SIDE
                + (int) (place.x() / CELL_M + CELLS_A_SIDE / 2);
    }
}
