package scenarios;

import desktop.Demo;
import org.junit.jupiter.api.AfterEach;
import phone.Fingers;
import phone.Phone;
import service.town.Point;
import vorlat.core.EngineView;
import vorlat.vorlatmaps.MapActivity;
import vorlat.vorlatorvik.MapController;

/** The application with its map on the middle of the town. The scenario opens it once the service is ready. */
public abstract class MapScenario extends ServiceScenario {
    protected static final int WIDTH = 480;
    protected static final int HEIGHT = 640;
    protected static final float ZOOM = 15;

    protected final MapController map = new MapController(Demo.worldOf(Point.CENTRE), ZOOM);
    protected EngineView view;
    protected Fingers fingers;

    /** Starts and resumes the engine, on a view that shows nothing yet. */
    protected void startApplication() {
        Phone.start();
        view = new EngineView(WIDTH, HEIGHT);
        fingers = new Fingers(view);
        view.resume();
    }

    /** Starts the application if it is not running, opens the map, and waits until that has loaded. */
    protected final void openMap() {
        if (view == null)
            startApplication();
        MapActivity.open(view, map);
        Phone.settle();
    }

    /** Moves the map at once, and waits until it has loaded. */
    protected final void jumpTo(Point place, float zoom) {
        map.setPositionNoAnimationTo(place.worldX(), place.worldY(), zoom);
        Phone.settle();
    }

    /** Of the last frame, as 0xRRGGBB. */
    protected final int pixelAt(double x, double y) {
        return view.picture().getRGB((int) x, (int) y) & 0xFFFFFF;
    }

    @AfterEach
    protected final void closeView() {
        if (view != null)
            view.close();
        view = null;
    }
}
