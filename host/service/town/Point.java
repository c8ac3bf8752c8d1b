package service.town;

/**
 * A place, or a displacement, in metres from the town's centre: x to the east, y to the south. The plane is the
 * engine's world plane (elliptical Mercator, 2^31 units a side), shifted and scaled so that its metres are true in
 * town.
 */
public record Point(double x, double y) {
    public static final Point CENTRE = new Point(0, 0);
    public static final double CENTRE_LAT = 52.0;
    public static final double CENTRE_LON = 20.0;

    private static final double EQUATOR_RADIUS_M = 6378137;
    private static final double HALF_EQUATOR_M = 20037508;
    private static final double ECCENTRICITY = Math.sqrt(0.0066943765);
    private static final double UNITS_PER_MERCATOR_METRE = 53.586594;

    /** World units in one metre of the town. */
    public static final double UNITS_PER_METRE = UNITS_PER_MERCATOR_METRE / Math.cos(Math.toRadians(CENTRE_LAT));

    private static final double CENTRE_X = projectLongitude(CENTRE_LON);
    private static final double CENTRE_Y = projectLatitude(CENTRE_LAT);

    public static Point ofWorld(double worldX, double worldY) {
        return new Point((worldX - CENTRE_X) / UNITS_PER_METRE, (worldY - CENTRE_Y) / UNITS_PER_METRE);
    }

    public static Point ofLatLon(double lat, double lon) {
        return ofWorld(projectLongitude(lon), projectLatitude(lat));
    }

    /** The displacement of one metre towards a bearing, in degrees clockwise from north. */
    public static Point towards(double bearing) {
        return new Point(Math.sin(Math.toRadians(bearing)), -Math.cos(Math.toRadians(bearing)));
    }

    public int worldX() {
        return (int) Math.round(CENTRE_X + x * UNITS_PER_METRE);
    }

    public int worldY() {
        return (int) Math.round(CENTRE_Y + y * UNITS_PER_METRE);
    }

    public double lon() {
        return Math.toDegrees(mercator(CENTRE_X + x * UNITS_PER_METRE) / EQUATOR_RADIUS_M);
    }

    public double lat() {
        double isometric = -mercator(CENTRE_Y + y * UNITS_PER_METRE) / EQUATOR_RADIUS_M;
        double lat = 0;
        for (int pass = 0; pass < 7; pass++)
            lat = Math.atan(Math.sinh(isometric + flattening(lat)));
        return Math.toDegrees(lat);
    }

    public Point plus(Point other) {
        return new Point(x + other.x, y + other.y);
    }

    public Point minus(Point other) {
        return new Point(x - other.x, y - other.y);
    }

    public Point times(double factor) {
        return new Point(x * factor, y * factor);
    }

    public double dot(Point other) {
        return x * other.x + y * other.y;
    }

    /** Positive when the other displacement points to the right of this one. */
    public double cross(Point other) {
        return x * other.y - y * other.x;
    }

    /** This displacement after a quarter turn to the right. */
    public Point right() {
        return new Point(-y, x);
    }

    public double length() {
        return Math.sqrt(dot(this));
    }

    public double distanceTo(Point other) {
        return minus(other).length();
    }

    /** Degrees clockwise from north, in [0, 360). */
    public double bearingTo(Point other) {
        return (Math.toDegrees(Math.atan2(other.x - x, y - other.y)) + 360) % 360;
    }

    /** The point at a share of the way to another. */
    public Point lerp(Point other, double share) {
        return plus(other.minus(this).times(share));
    }

    private static double projectLongitude(double lon) {
        return (HALF_EQUATOR_M + Math.toRadians(lon) * EQUATOR_RADIUS_M) * UNITS_PER_MERCATOR_METRE;
    }

    private static double projectLatitude(double degrees) {
        double lat = Math.toRadians(degrees);
        double isometric = atanh(Math.sin(lat)) - flattening(lat);
        return (HALF_EQUATOR_M - isometric * EQUATOR_RADIUS_M) * UNITS_PER_MERCATOR_METRE;
    }

    private static double mercator(double world) {
        return world / UNITS_PER_MERCATOR_METRE - HALF_EQUATOR_M;
    }

    /** What the ellipsoid takes off the sphere's isometric latitude. */
    private static double flattening(double lat) {
        return ECCENTRICITY * atanh(ECCENTRICITY * Math.sin(lat));
    }

    private static double atanh(double value) {
        return Math.log((1 + value) / (1 - value)) / 2;
    }
}
