package android.graphics;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;

public final class Canvas {
    private final Graphics2D graphics;

    public Canvas(Bitmap bitmap) {
        graphics = bitmap.image().createGraphics();
        graphics.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        graphics.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
    }

    public void drawPath(Path path, Paint paint) {
        graphics.setColor(new Color(paint.color, true));
        if (paint.style == Paint.Style.FILL) {
            graphics.fill(path.shape);
        } else {
            graphics.setStroke(
                    new BasicStroke(Math.max(0, paint.strokeWidth), BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
            graphics.draw(path.shape);
        }
    }
}
