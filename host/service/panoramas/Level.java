package service.panoramas;

/** One size of every node's picture. It goes all the way round, and 60 degrees up and down. */
public record Level(int zoom) {
    public static final int COUNT = 4;
    public static final int TILE_PX = 512;

    private static final int[] ROWS = {16, 8, 4, 1};

    public int rows() {
        return ROWS[zoom];
    }

    public int columns() {
        return 3 * rows();
    }

    public double degreesPerTile() {
        return 360.0 / columns();
    }

    /** The elevation of the picture's top edge. */
    public double topDegrees() {
        return degreesPerTile() * rows() / 2;
    }
}
