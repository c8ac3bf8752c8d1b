package service.town;

/** One unbroken two-way road. Its name is unique, and its id is its index in {@link Town#streets}. */
public record Street(int id, String name, RoadClass roadClass, Polyline path) {}
