package service.town;

/** A node of the street graph. Its id is its index in {@link Town#junctions}. */
public record Junction(int id, Point position) {}
