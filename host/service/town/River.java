package service.town;

/** The river, which flows from west to east, south of the old town. */
public final class River {
    public static final String NAME = "River Wend";
    public static final double WIDTH_M = 84;

    private River() {}

    /** The middle of the stream at any easting, in town or far from it. */
    public static Point at(double x) {
        double bends = 135 * Math.sin(x / 520 + 2.1) + 38 * Math.sin(x / 235 + 0.6);
        double valley =
                1900 * cube(Math.sin(x / 4300)) + 9000 * cube(Math.sin(x / 23000)) - 42000 * cube(Math.sin(x / 110000));
        return new Point(x, 440 + bends + valley);
    }

    /** The distance from the middle of the stream, positive on the south bank. Exact only near the water. */
    public static double offsetOf(Point place) {
        Point middle = at(place.x());
        Point along = at(place.x() + 1).minus(middle);
        return along.cross(place.minus(middle)) / along.length();
    }

    private static double cube(double value) {
        return value * value * value;
    }
}
