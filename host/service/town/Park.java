package service.town;

import java.util.List;

/** A green. Its outline and ponds are closed lines; its footpaths are no part of the street graph. */
public record Park(String name, Polyline outline, List<Polyline> ponds, List<Polyline> footpaths) {
    public Point centre() {
        return new Point(outline.bounds().getCenterX(), outline.bounds().getCenterY());
    }
}
