package service.town;

import java.awt.geom.Rectangle2D;

/** A square of the engine's grid, in which zoom z has 2^(z+1) tiles a side. */
public record Tile(int x, int y, int zoom) {
    /** The side of a tile's picture at normal density; high density doubles it. */
    public static final int SIZE_PX = 128;
    public static final int MAX_ZOOM = 23;

    public static Tile containing(Point place, int zoom) {
        return new Tile(place.worldX() >> shift(zoom), place.worldY() >> shift(zoom), zoom);
    }

    public static double sideMetres(int zoom) {
        return (1 << shift(zoom)) / Point.UNITS_PER_METRE;
    }

    public boolean exists() {
        return zoom >= 0 && zoom <= MAX_ZOOM && x >= 0 && y >= 0 && Math.max(x, y) < 2 << zoom;
    }

    /** The ground that the tile covers, in the metres of {@link Point}. */
    public Rectangle2D bounds() {
        Point corner = Point.ofWorld((long) x << shift(zoom), (long) y << shift(zoom));
        return new Rectangle2D.Double(corner.x(), corner.y(), sideMetres(zoom), sideMetres(zoom));
    }

    private static int shift(int zoom) {
        return 30 - zoom;
    }
}
