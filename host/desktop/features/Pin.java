package desktop.features;

import android.graphics.Bitmap;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.Ellipse2D;

/** The round pin with a white rim that marks a place on the map. */
final class Pin {
    private static final float RIM_SHARE = 0.25F;

    private Pin() {}

    /** A disc of the given radius in pixels, as a picture for {@link vorlat.vorlatorvik.MapController#cache}. */
    static Bitmap picture(int radius, Color fill) {
        float rim = RIM_SHARE * radius;
        Bitmap bitmap = Bitmap.createBitmap(2 * radius, 2 * radius, Bitmap.Config.ARGB_8888);
        Graphics2D graphics = bitmap.image().createGraphics();
        graphics.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        Ellipse2D disc = new Ellipse2D.Float(rim, rim, 2 * (radius - rim), 2 * (radius - rim));
        graphics.setColor(fill);
        graphics.fill(disc);
        graphics.setColor(Color.WHITE);
        graphics.setStroke(new BasicStroke(rim));
        graphics.draw(disc);
        graphics.dispose();
        return bitmap;
    }
}
