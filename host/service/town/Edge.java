package service.town;

/**
 * The stretch of a street between two neighbouring junctions, in one direction. Both directions have the same id: the
 * index in {@link Town#edges} of the one that runs with its street.
 */
public record Edge(int id, Street street, Junction from, Junction to, Polyline path, boolean bridge) {
    public Edge reversed() {
        return new Edge(id, street, to, from, path.reversed(), bridge);
    }

    public double length() {
        return path.length();
    }

    /** The time that free traffic takes. */
    public double seconds() {
        return length() * 3.6 / street.roadClass().speedKmh();
    }
}
