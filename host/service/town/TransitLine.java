package service.town;

import java.util.List;

/** A public transport line, served in both directions. Its stops are in the order of its path. */
public record TransitLine(Kind kind, String name, Polyline path, List<Stop> stops) {
    public enum Kind { BUS, UNDERGROUND }

    /** A stop of one line, at an offset along its path. The id is unique in town. */
    public record Stop(String id, String name, Point position, double offset) {}
}
