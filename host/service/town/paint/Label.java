package service.town.paint;

import java.awt.Color;
import java.awt.Font;
import java.awt.Shape;
import java.awt.font.FontRenderContext;
import java.awt.font.GlyphVector;
import java.awt.geom.AffineTransform;
import java.awt.geom.Path2D;
import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.List;
import service.town.Point;
import service.town.Polyline;

/**
 * Lettering set for one zoom, as outlines on the ground: every tile that it touches paints its own share of the same
 * shape, so the shares join up.
 */
final class Label {
    enum Style {
        TOWN(Font.BOLD, 14, 0x2B2A28),
        SETTLEMENT(Font.PLAIN, 10, 0x4A4741),
        MAIN_STREET(Font.PLAIN, 10, 0x3A342A),
        STREET(Font.PLAIN, 9, 0x4F4B45),
        WATER(Font.ITALIC, 11, 0x3B78A8),
        PARK(Font.ITALIC, 10, 0x3F7334),
        STATION(Font.BOLD, 9.5, 0xB8323A),
        SHOP(Font.PLAIN, 8, 0x8A5524),
        HOUSE(Font.PLAIN, 7.5, 0x80766A);

        private final Font font;
        private final double sizeDots;
        private final Color colour;

        Style(int face, double sizeDots, int colour) {
            font = new Font("DejaVu Sans Condensed", face, FONT_UNITS);
            this.sizeDots = sizeDots;
            this.colour = new Color(colour);
        }
    }

    private static final int FONT_UNITS = 100;
    /** From the baseline to the middle of a line of text. */
    private static final double MIDLINE_UNITS = 34;
    private static final double MAX_BEND_DEGREES = 50;
    private static final FontRenderContext METRICS = new FontRenderContext(null, true, true);
    private static final Color LIGHT_HALO = new Color(0xD9FFFFFF, true);
    private static final Color DARK_HALO = new Color(0xC0141414, true);

    private final Style style;
    private final double metresPerDot;
    private final GlyphVector glyphs;
    private final Path2D letters = new Path2D.Double();
    /** The ground that no other label may cover. */
    private final List<Rectangle2D> boxes = new ArrayList<>();
    private Rectangle2D bounds;
    private Point mark;

    private Label(String text, Style style, int zoom) {
        this.style = style;
        metresPerDot = Sheet.metresPerDot(zoom);
        glyphs = style.font.createGlyphVector(METRICS, text);
    }

    /** Level text centred on a place. */
    static Label at(String text, Style style, Point place, int zoom) {
        Label label = new Label(text, style, zoom);
        label.setLevel(place);
        return label;
    }

    /** A mark on a place, with level text below it. */
    static Label marked(String text, Style style, Point place, int zoom) {
        Label label = new Label(text, style, zoom);
        label.mark = place;
        label.occupy(Sheet.disc(place, label.markRadius()));
        label.setLevel(place.plus(new Point(0, label.markRadius() + 0.75 * style.sizeDots * label.metresPerDot)));
        return label;
    }

    /** Text that follows a line, upright and centred on an offset; null where the line is too short or too bent. */
    static Label along(String text, Style style, Polyline line, double offset, int zoom) {
        Label label = new Label(text, style, zoom);
        double half = label.width() / 2;
        if (offset < half || offset + half > line.length())
            return null;
        Polyline stretch = line.slice(offset - half, offset + half);
        double bend = Math.abs(Math.IEEEremainder(stretch.bearingAt(0) - stretch.bearingAt(2 * half), 360));
        if (bend > MAX_BEND_DEGREES)
            return null;
        label.setAlong(stretch.start().x() <= stretch.end().x() ? stretch : stretch.reversed());
        return label;
    }

    boolean collidesWith(Label other) {
        return bounds.intersects(other.bounds)
                && boxes.stream().anyMatch(box -> other.boxes.stream().anyMatch(box::intersects));
    }

    void paint(Sheet sheet, Theme theme) {
        if (!bounds.intersects(sheet.reach))
            return;
        boolean drawn = theme == Theme.DRAWN;
        if (style != Style.HOUSE || !drawn)
            sheet.stroke(letters, sheet.dots(2.2), drawn ? LIGHT_HALO : DARK_HALO);
        sheet.fill(letters, drawn ? style.colour : new Color(Colours.shade(style.colour.getRGB(), 0.88)));
        if (mark != null)
            paintMark(sheet);
    }

    private void paintMark(Sheet sheet) {
        sheet.fill(Sheet.disc(mark, markRadius() + sheet.dots(1)), Color.WHITE);
        sheet.fill(Sheet.disc(mark, markRadius()), style.colour);
        if (style == Style.STATION) {
            sheet.fill(at("U", Style.STATION, mark, sheet.zoom).letters, Color.WHITE);
        } else {
            sheet.fill(Sheet.disc(mark, markRadius() * 0.45), Color.WHITE);
        }
    }

    private double markRadius() {
        return metresPerDot * (style == Style.STATION ? 6.5 : 0.3 * style.sizeDots);
    }

    private double metresPerUnit() {
        return style.sizeDots * metresPerDot / FONT_UNITS;
    }

    private double advanceTo(int glyph) {
        return glyphs.getGlyphPosition(glyph).getX() * metresPerUnit();
    }

    private double width() {
        return advanceTo(glyphs.getNumGlyphs());
    }

    private void setLevel(Point centre) {
        set(glyphs.getOutline(), width() / 2, centre, new Point(1, 0));
    }

    private void setAlong(Polyline line) {
        double reach = 5 * metresPerDot;
        for (int i = 0; i < glyphs.getNumGlyphs(); i++) {
            double middle = (advanceTo(i) + advanceTo(i + 1)) / 2;
            Point heading = line.pointAt(middle + reach).minus(line.pointAt(middle - reach));
            set(glyphs.getGlyphOutline(i), middle, line.pointAt(middle), heading);
        }
    }

    /** Adds outlines so that the text's midline, some metres from its start, lies on a place. */
    private void set(Shape outlines, double advance, Point place, Point heading) {
        AffineTransform transform = AffineTransform.getTranslateInstance(place.x(), place.y());
        transform.rotate(heading.x(), heading.y());
        transform.translate(-advance, 0);
        transform.scale(metresPerUnit(), metresPerUnit());
        transform.translate(0, MIDLINE_UNITS);
        Shape placed = transform.createTransformedShape(outlines);
        if (!placed.getBounds2D().isEmpty()) {
            letters.append(placed, false);
            occupy(placed);
        }
    }

    private void occupy(Shape shape) {
        Rectangle2D box = Sheet.grown(shape.getBounds2D(), metresPerDot * (style == Style.HOUSE ? 0 : 2));
        boxes.add(box);
        bounds = bounds == null ? box : bounds.createUnion(box);
    }
}
