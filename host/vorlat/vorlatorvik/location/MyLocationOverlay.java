package vorlat.vorlatorvik.location;

import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.graphics.Paint;
import android.graphics.Path;
import java.nio.ByteBuffer;

/** The picture with which the engine shows the user while the map turns with them. Needs the map. */
public final class MyLocationOverlay {
    public static final int ARROW_COLOUR = 0xFF1A73E8;
    public static final int SHOWN_SIZE = 40;

    private static final int BITMAP_SIZE = 64;

    private MyLocationOverlay() {}

    /** RGBA pixels that point up, and the size at which they are shown. */
    public static native void cacheDirectionBitmap(
            ByteBuffer pixels, int width, int height, int shownWidth, int shownHeight);

    public static void installArrow() {
        cacheDirectionBitmap(arrow().toDirectBuffer(), BITMAP_SIZE, BITMAP_SIZE, SHOWN_SIZE, SHOWN_SIZE);
    }

    public static Bitmap arrow() {
        Path arrow = new Path();
        arrow.moveTo(32, 6);
        arrow.lineTo(54, 57);
        arrow.lineTo(32, 45);
        arrow.lineTo(10, 57);
        arrow.close();
        Paint outline = new Paint(Paint.Style.STROKE);
        outline.setColor(0xFFFFFFFF);
        outline.setStrokeWidth(9);
        Paint body = new Paint(Paint.Style.FILL);
        body.setColor(ARROW_COLOUR);

        Bitmap bitmap = Bitmap.createBitmap(BITMAP_SIZE, BITMAP_SIZE, Bitmap.Config.ARGB_8888);
        Canvas canvas = new Canvas(bitmap);
        canvas.drawPath(arrow, outline);
        canvas.drawPath(arrow, body);
        return bitmap;
    }
}
