package vorlat.vorlatorvik.map.route;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.List;
import java.util.StringTokenizer;
import vorlat.vorlatorvik.Position;

/**
 * Builds, shows and follows routes on the open map; the outcomes reach the map's listeners. Between
 * {@link #doStartRouting} and {@link #doStopRouting}, on the main thread.
 */
public final class RouteController {
    public static final int ERROR_NOT_FOUND = 0;
    public static final int ERROR_FAILED = 1;

    /** Where the application keeps its routes. */
    public static final String FOLDER = "/data/routes/";

    /** The folder is a platform path that ends in a slash. */
    public native void doStartRouting(String folder);

    /** Stores the routes for {@link #doRestoreRoutes}. */
    public native void doStopRouting();

    public native void doBuildRoute(ByteBuffer parameters);
    public native void doRebuildRoute(float latitude, float longitude);
    public native void doCancel();
    public native void doRestoreRoutes();
    public native void doResetRoute();

    public native void doSetActiveRoute(int index);
    public native void doSetVisible(boolean visible);
    public native String doGetRoutePoints(int index);
    public native String doGetCurrentAddressForActiveRoute(float latitude, float longitude);

    public native void doStartAssisting();
    public native void doStopAssisting();
    public native void onAutoRerouteSettingChanged(boolean on);
    public native void onMapRotationSettingChanged(boolean on);
    public native void onAutoZoomSettingChanged(boolean on);

    public void build(RouteParameters parameters) {
        doBuildRoute(parameters.toBuffer());
    }

    /** The point at which two segments meet comes twice. */
    public List<Position> pointsOf(int index) {
        List<Position> points = new ArrayList<>();
        for (StringTokenizer numbers = new StringTokenizer(doGetRoutePoints(index)); numbers.hasMoreTokens();)
            points.add(new Position(Float.parseFloat(numbers.nextToken()), Float.parseFloat(numbers.nextToken())));
        return points;
    }
}
