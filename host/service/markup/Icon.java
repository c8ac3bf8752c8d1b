package service.markup;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.Shape;
import java.awt.geom.Arc2D;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Path2D;
import java.awt.geom.Rectangle2D;
import java.awt.geom.RoundRectangle2D;
import java.awt.image.BufferedImage;

/** A picture for a style, and the pixel of it that marks the place. Shapes are measured from that pixel, at scale 1. */
record Icon(BufferedImage picture, int anchorX, int anchorY) {
    private static final float RIM_WIDTH = 1.5f;
    private static final Font FONT = new Font(Font.SANS_SERIF, Font.BOLD, 12);

    static Icon dot(Color colour, double scale) {
        return draw(new Ellipse2D.Double(-4, -4, 8, 8), colour, "", scale);
    }

    static Icon badge(Color colour, String letter, double scale) {
        return draw(new RoundRectangle2D.Double(-10, -10, 20, 20, 8, 8), colour, letter, scale);
    }

    static Icon pin(Color colour, String letter, double scale) {
        Path2D outline = new Path2D.Double(new Arc2D.Double(-10, -27, 20, 20, -36, 252, Arc2D.OPEN));
        outline.lineTo(0, 0);
        outline.closePath();
        return draw(outline, colour, letter, scale);
    }

    private static Icon draw(Shape outline, Color colour, String letter, double scale) {
        Rectangle2D box = outline.getBounds2D();
        int left = pixels(RIM_WIDTH - box.getMinX(), scale);
        int top = pixels(RIM_WIDTH - box.getMinY(), scale);
        BufferedImage picture = new BufferedImage(left + pixels(box.getMaxX() + RIM_WIDTH, scale),
                top + pixels(box.getMaxY() + RIM_WIDTH, scale), BufferedImage.TYPE_INT_ARGB);

        Graphics2D graphics = picture.createGraphics();
        graphics.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        graphics.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
        graphics.translate(left, top);
        graphics.scale(scale, scale);
        graphics.setColor(colour);
        graphics.fill(outline);
        graphics.setColor(Color.WHITE);
        graphics.setStroke(new BasicStroke(RIM_WIDTH, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
        graphics.draw(outline);

        Shape glyph = FONT.createGlyphVector(graphics.getFontRenderContext(), letter).getOutline();
        double headY = box.getMinY() + box.getWidth() / 2;
        graphics.translate(-glyph.getBounds2D().getCenterX(), headY - glyph.getBounds2D().getCenterY());
        graphics.fill(glyph);
        graphics.dispose();
        return new Icon(picture, left, top);
    }

    private static int pixels(double length, double scale) {
        return (int) Math.ceil(length * scale);
    }
}
