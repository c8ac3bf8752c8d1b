package vorlat.vorlatorvik;

/** What part of the world the map shows. Main thread only. */
public final class MapModel {
    /** In world coordinates. */
    public record Bounds(int minX, int minY, int maxX, int maxY) {}

    private MapModel() {}

    /** Fills in x, y and the nearest whole zoom. */
    public static native void doGetPosition(int[] position);

    /** With {@code extend}, twice as wide and high as the view. */
    public static native void doGetBoundingRect(boolean extend, int[] bounds);

    public static WorldPoint position() {
        int[] position = new int[3];
        doGetPosition(position);
        return new WorldPoint(position[0], position[1]);
    }

    public static Bounds bounds(boolean extend) {
        int[] sides = new int[4];
        doGetBoundingRect(extend, sides);
        return new Bounds(sides[0], sides[1], sides[2], sides[3]);
    }
}
