package service.town.paint;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.util.List;
import java.util.function.BiConsumer;
import service.town.Edge;
import service.town.House;
import service.town.Park;
import service.town.Point;
import service.town.Polyline;
import service.town.River;
import service.town.RoadClass;
import service.town.Tile;
import service.town.Town;

/** Paints any tile of the world, the same way every time. Any thread may call it. */
public final class TilePainter {
    public enum Layer {
        MAP,
        SATELLITE,
        /** The satellite picture with the main roads and the lettering over it. */
        HYBRID
    }

    private static final int TOWN_FROM_ZOOM = 8;
    private static final int AVENUES_FROM_ZOOM = 11;
    private static final int STREETS_FROM_ZOOM = 13;
    private static final int DETAIL_FROM_ZOOM = 15;
    private static final double TREE_SPACING_M = 9;
    private static final List<RoadClass> LEAST_ROAD_FIRST =
            List.of(RoadClass.STREET, RoadClass.AVENUE, RoadClass.HIGHWAY);

    private static final Color HOUSE = new Color(0xE3DACB);
    private static final Color SHOP = new Color(0xEBD3B4);
    private static final Color HOUSE_OUTLINE = new Color(0xCBBFAC);
    private static final Color PARAPET = new Color(0x8E887C);
    private static final Color TUNNEL = new Color(0x70C8424A, true);
    private static final Color SHADOW = new Color(0x70101810, true);
    private static final Color ROAD_MARKING = new Color(0xC8C8C0);
    private static final Color ROAD_OVERLAY = new Color(0x80FFD966, true);
    private static final int[] ROOFS = {0xA65C42, 0x94503C, 0xB4704E, 0x7C7F84, 0x9A9894, 0x6A5A52};

    private final Town town = Town.get();
    private final Sheet sheet;
    private final Theme theme;
    private final Countryside countryside;
    private final List<Polyline> countryRoads;

    private TilePainter(Sheet sheet, Theme theme) {
        this.sheet = sheet;
        this.theme = theme;
        countryside = new Countryside(sheet);
        countryRoads = countryside.roads();
    }

    /** An opaque square picture of the given side: {@link Tile#SIZE_PX}, or twice that for high density. */
    public static BufferedImage paint(Tile tile, Layer layer, int sizePx) {
        TilePainter painter = new TilePainter(new Sheet(tile, sizePx), layer == Layer.MAP ? Theme.DRAWN : Theme.AERIAL);
        painter.paintGround();
        if (layer == Layer.MAP) {
            painter.paintDrawnTown();
        } else {
            painter.paintAerialTown();
        }
        if (layer == Layer.HYBRID)
            painter.paintRoadOverlay();
        if (layer != Layer.SATELLITE)
            painter.paintLabels();
        return painter.sheet.image;
    }

    /** Open sea as the drawn map shows it, which is one colour throughout. */
    public static BufferedImage openSea(int sizePx) {
        BufferedImage image = new BufferedImage(sizePx, sizePx, BufferedImage.TYPE_INT_RGB);
        Graphics2D brush = image.createGraphics();
        brush.setColor(Theme.DRAWN.water);
        brush.fillRect(0, 0, sizePx, sizePx);
        brush.dispose();
        return image;
    }

    private void paintGround() {
        Terrain.paint(sheet, theme);
        countryside.paintSettlements(theme);
        if (sheet.zoom >= TOWN_FROM_ZOOM)
            sheet.fill(town.limit(), sheet.zoom < STREETS_FROM_ZOOM ? theme.settlement : theme.builtUp);
        countryside.paintRiver(theme);
        if (sheet.zoom >= AVENUES_FROM_ZOOM)
            town.parks().forEach(this::paintPark);
    }

    private void paintPark(Park park) {
        sheet.fill(park.outline(), theme.park);
        park.ponds().forEach(pond -> sheet.fill(pond, theme.water));
        if (sheet.zoom > STREETS_FROM_ZOOM)
            park.footpaths().forEach(path -> sheet.stroke(path, 3.5, theme.footpath));
    }

    private void paintDrawnTown() {
        paintRoads(sheet.dots(sheet.zoom >= DETAIL_FROM_ZOOM ? 1.5 : 1));
        if (sheet.zoom > STREETS_FROM_ZOOM) {
            visibleHouses().forEach(this::paintFootprint);
            sheet.strokeSquare(
                    town.underground().path(), sheet.dots(1.4), TUNNEL, (float) sheet.dots(5), (float) sheet.dots(3));
        }
    }

    private void paintAerialTown() {
        if (sheet.zoom >= DETAIL_FROM_ZOOM)
            sheet.forEachCell(TREE_SPACING_M, 2, this::paintTree);
        if (sheet.zoom >= AVENUES_FROM_ZOOM)
            paintRoads(5);
        if (sheet.zoom > DETAIL_FROM_ZOOM)
            forEachMainRoad((path, roadClass) -> sheet.strokeSquare(path, 0.4, ROAD_MARKING, 4, 6));
        if (sheet.zoom >= STREETS_FROM_ZOOM - 1) {
            List<House> houses = visibleHouses();
            houses.forEach(this::paintShadow);
            houses.forEach(this::paintRoof);
        }
        Terrain.addGrain(sheet);
    }

    private void paintRoadOverlay() {
        forEachMainRoad((path, roadClass) -> sheet.strokeSquare(path, 0.7 * drawnWidth(roadClass), ROAD_OVERLAY));
    }

    private void paintLabels() {
        countryside.labels().forEach(label -> label.paint(sheet, theme));
        Lettering.paint(sheet, theme);
    }

    /** All kerbs go under all carriageways, so that junctions are open. */
    private void paintRoads(double kerbs) {
        if (sheet.zoom >= DETAIL_FROM_ZOOM)
            town.edges().stream().filter(Edge::bridge).forEach(edge -> paintBridge(edge, kerbs));
        forEachRoad((path, roadClass) -> sheet.stroke(path, width(roadClass) + kerbs, theme.kerb(roadClass)));
        forEachRoad((path, roadClass) -> sheet.stroke(path, width(roadClass), theme.road(roadClass)));
    }

    private void paintBridge(Edge edge, double kerbs) {
        double middle = edge.length() / 2;
        Polyline span = edge.path().slice(middle - 0.6 * River.WIDTH_M, middle + 0.6 * River.WIDTH_M);
        sheet.strokeSquare(span, width(edge.street().roadClass()) + kerbs + sheet.dots(2.5), PARAPET);
    }

    private void forEachRoad(BiConsumer<Polyline, RoadClass> action) {
        for (RoadClass roadClass : LEAST_ROAD_FIRST) {
            if (roadClass == RoadClass.HIGHWAY)
                countryRoads.forEach(road -> action.accept(road, roadClass));
            if (sheet.zoom >= firstZoomOf(roadClass)) {
                town.streets()
                        .stream()
                        .filter(street -> street.roadClass() == roadClass)
                        .forEach(street -> action.accept(street.path(), roadClass));
            }
        }
    }

    private void forEachMainRoad(BiConsumer<Polyline, RoadClass> action) {
        forEachRoad((path, roadClass) -> {
            if (roadClass != RoadClass.STREET)
                action.accept(path, roadClass);
        });
    }

    private static int firstZoomOf(RoadClass roadClass) {
        if (roadClass == RoadClass.HIGHWAY)
            return TOWN_FROM_ZOOM;
        return roadClass == RoadClass.AVENUE ? AVENUES_FROM_ZOOM - 1 : STREETS_FROM_ZOOM;
    }

    private double width(RoadClass roadClass) {
        return theme == Theme.DRAWN ? drawnWidth(roadClass) : roadClass.widthMetres();
    }

    /** A map draws roads wider than they are, the more so the farther away it is. */
    private double drawnWidth(RoadClass roadClass) {
        double exaggerated = roadClass.widthMetres() * Math.pow(1.28, Math.max(0, 17 - sheet.zoom));
        return Math.max(exaggerated, sheet.dots(roadClass.widthMetres() / 10));
    }

    private List<House> visibleHouses() {
        return town.houses().stream().filter(house -> sheet.shows(house.centre())).toList();
    }

    private void paintFootprint(House house) {
        Polyline outline = polygon(house.corners().toArray(Point[] ::new));
        sheet.fill(outline, town.shopIn(house).isPresent() ? SHOP : HOUSE);
        if (sheet.zoom > DETAIL_FROM_ZOOM)
            sheet.stroke(outline, sheet.dots(0.6), HOUSE_OUTLINE);
    }

    private void paintShadow(House house) {
        Point cast = new Point(0.7, -0.9).times(house.storeys());
        sheet.fill(polygon(house.corners().stream().map(cast::plus).toArray(Point[] ::new)), SHADOW);
    }

    /** Two slopes about a ridge, the one that faces the sun the lighter. */
    private void paintRoof(House house) {
        List<Point> corners = house.corners();
        int tiles = ROOFS[(int) (Noise.at(house.id(), 0, 5) * ROOFS.length)];
        double light = 0.16 * Point.towards(house.centre().bearingTo(house.door())).dot(Point.towards(220));
        sheet.fill(polygon(corners.toArray(Point[] ::new)), new Color(Colours.shade(tiles, -light)));
        sheet.fill(polygon(corners.get(0), corners.get(1), corners.get(1).lerp(corners.get(2), 0.5),
                           corners.get(0).lerp(corners.get(3), 0.5)),
                new Color(Colours.shade(tiles, light)));
    }

    private void paintTree(long column, long row) {
        Point place =
                new Point(column + Noise.at(column, row, 6), row + Noise.at(column, row, 7)).times(TREE_SPACING_M);
        double luck = Noise.at(column, row, 8);
        if (luck < treeDensity(place)) {
            double radius = 3 + 2.5 * Noise.at(column, row, 9);
            int leaves = Colours.blend(0x2F4F26, 0x4F6F33, Noise.at(column, row, 10));
            sheet.fill(Sheet.disc(place.plus(new Point(1.4, -1.8)), radius), SHADOW);
            sheet.fill(Sheet.disc(place, radius), new Color(leaves));
        }
    }

    private double treeDensity(Point place) {
        if (Math.abs(River.offsetOf(place)) < River.WIDTH_M / 2 + 4)
            return 0;
        if (!town.contains(place))
            return Terrain.woodland(place, 0) > 0 && Terrain.elevation(place, 0) > 0 ? 0.8 : 0;
        boolean inPond =
                town.parks().stream().flatMap(park -> park.ponds().stream()).anyMatch(pond -> pond.encloses(place));
        return inPond ? 0 : 0.3 + 0.8 * Noise.smooth(place.x() / 70, place.y() / 70, 11);
    }

    private static Polyline polygon(Point... corners) {
        return new Polyline(List.of(corners[0], corners[1], corners[2], corners[3], corners[0]));
    }
}
