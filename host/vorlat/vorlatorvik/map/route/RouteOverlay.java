package vorlat.vorlatorvik.map.route;

public final class RouteOverlay {
    public static final int KIND_VEHICLE = 1;
    public static final int KIND_PUBLIC_TRANSPORT = 2;

    /** Whether that kind of route is offered at a world point. True until the map knows better. */
    public native boolean checkRoutingPossibility(int x, int y, int kind);
}
