package service.town.paint;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.Shape;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Rectangle2D;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import service.town.Point;
import service.town.Polyline;
import service.town.Tile;

/** The picture of one tile while it is painted. Shapes are in town metres; a dot is a pixel at normal density. */
final class Sheet {
    /** How far outside the tile something may lie and still reach into it with its width. */
    private static final double BLEED_DOTS = 16;
    private static final double BLEED_M = 50;

    final Tile tile;
    final int zoom;
    final int size;
    final BufferedImage image;
    final int[] pixels;
    final double metresPerPixel;
    /** The tile's ground with the bleed around it. */
    final Rectangle2D reach;

    private final Rectangle2D ground;
    private final Graphics2D graphics;

    Sheet(Tile tile, int size) {
        this.tile = tile;
        this.size = size;
        zoom = tile.zoom();
        ground = tile.bounds();
        metresPerPixel = ground.getWidth() / size;
        reach = grown(ground, BLEED_M + dots(BLEED_DOTS));
        image = new BufferedImage(size, size, BufferedImage.TYPE_INT_RGB);
        pixels = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();

        graphics = image.createGraphics();
        graphics.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        graphics.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
        graphics.scale(1 / metresPerPixel, 1 / metresPerPixel);
        graphics.translate(-ground.getX(), -ground.getY());
    }

    static double metresPerDot(int zoom) {
        return Tile.sideMetres(zoom) / Tile.SIZE_PX;
    }

    static Rectangle2D grown(Rectangle2D box, double margin) {
        return new Rectangle2D.Double(
                box.getX() - margin, box.getY() - margin, box.getWidth() + 2 * margin, box.getHeight() + 2 * margin);
    }

    static Shape disc(Point centre, double radius) {
        return new Ellipse2D.Double(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    }

    /** A number of dots in metres. */
    double dots(double count) {
        return count * metresPerDot(zoom);
    }

    Point placeOf(double column, double row) {
        return new Point(ground.getX() + column * metresPerPixel, ground.getY() + row * metresPerPixel);
    }

    boolean shows(Point place) {
        return reach.contains(place.x(), place.y());
    }

    void fill(Shape shape, Color colour) {
        graphics.setColor(colour);
        graphics.fill(shape);
    }

    void fill(Polyline outline, Color colour) {
        if (outline.mayTouch(reach))
            fill(outline.shape(), colour);
    }

    void stroke(Shape shape, double width, Color colour) {
        draw(shape, new BasicStroke((float) width, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND), colour);
    }

    void stroke(Polyline line, double width, Color colour) {
        if (line.mayTouch(reach))
            stroke(line.shape(), width, colour);
    }

    /** A line with square ends, whose dashes and gaps have the given lengths; solid without any. */
    void strokeSquare(Polyline line, double width, Color colour, float... dashes) {
        if (line.mayTouch(reach)) {
            float[] pattern = dashes.length == 0 ? null : dashes;
            draw(line.shape(),
                    new BasicStroke((float) width, BasicStroke.CAP_BUTT, BasicStroke.JOIN_ROUND, 1, pattern, 0),
                    colour);
        }
    }

    /** Visits the cells of a square lattice over the whole world that lie within some cells of this tile. */
    void forEachCell(double cellMetres, int margin, CellVisitor visitor) {
        long lastColumn = (long) Math.floor(ground.getMaxX() / cellMetres) + margin;
        long lastRow = (long) Math.floor(ground.getMaxY() / cellMetres) + margin;
        for (long row = (long) Math.floor(ground.getY() / cellMetres) - margin; row <= lastRow; row++) {
            for (long column = (long) Math.floor(ground.getX() / cellMetres) - margin; column <= lastColumn; column++)
                visitor.visit(column, row);
        }
    }

    interface CellVisitor {
        void visit(long column, long row);
    }

    private void draw(Shape shape, BasicStroke stroke, Color colour) {
        graphics.setColor(colour);
        graphics.setStroke(stroke);
        graphics.draw(shape);
    }
}
