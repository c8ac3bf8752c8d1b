package vorlat.vorlatorvik;

import android.graphics.Bitmap;
import android.graphics.Paint;

public final class MapView {
    private MapView() {}

    /** Asks for a frame. */
    public static native void doNotifyRepaint();

    /** Lends the engine what it draws jams and routes with. Only the first call counts. */
    public static native void cacheJamsRenderResources(Paint stroke, Paint fill, Bitmap.Config config);
}
