package service.town;

/** How important a street is, the greatest first. */
public enum RoadClass {
    HIGHWAY(16, 70),
    AVENUE(13, 50),
    STREET(8, 30);

    private final double widthMetres;
    private final int speedKmh;

    RoadClass(double widthMetres, int speedKmh) {
        this.widthMetres = widthMetres;
        this.speedKmh = speedKmh;
    }

    public double widthMetres() {
        return widthMetres;
    }

    /** The speed of free traffic. */
    public int speedKmh() {
        return speedKmh;
    }
}
