package vorlat.vorlatmaps;

import android.graphics.Bitmap;
import android.graphics.Paint;
import vorlat.core.CoreApplication;
import vorlat.core.EngineView;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.MapView;
import vorlat.vorlatorvik.location.MyLocationOverlay;

/** Opens the map on a view, in the order that the engine needs. Main thread only. */
public final class MapActivity {
    private MapActivity() {}

    /** Whether there are panoramas around a world point. True until the map knows better. */
    public static native boolean checkStreetViewPossibility(int x, int y);

    /** {@link EngineView#stopJob} closes it again. */
    public static void open(EngineView view, MapController map) {
        MapView.cacheJamsRenderResources(
                new Paint(Paint.Style.STROKE), new Paint(Paint.Style.FILL), Bitmap.Config.ARGB_8888);
        map.nativeInit();
        view.startJob(CoreApplication.MAP_JOB);
        MyLocationOverlay.installArrow();
    }
}
