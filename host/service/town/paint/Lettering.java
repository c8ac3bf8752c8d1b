package service.town.paint;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import service.town.House;
import service.town.Point;
import service.town.Polyline;
import service.town.River;
import service.town.RoadClass;
import service.town.Street;
import service.town.Town;
import service.town.paint.Label.Style;

/** The town's labels at one zoom. They are placed once for the whole town, the most important first. */
final class Lettering {
    private static final int STATIONS_FROM_ZOOM = 13;
    private static final int MAIN_STREETS_FROM_ZOOM = 14;
    private static final int STREETS_FROM_ZOOM = 15;
    private static final int SHOPS_FROM_ZOOM = 16;
    private static final int HOUSES_FROM_ZOOM = 17;
    private static final double REPEAT_DOTS = 300;
    private static final double NUDGE_DOTS = 14;

    private static final Map<Integer, Lettering> BY_ZOOM = new ConcurrentHashMap<>();

    private final Town town = Town.get();
    private final List<Label> labels = new ArrayList<>();
    private final int zoom;

    private Lettering(int zoom) {
        this.zoom = zoom;
        if (zoom < STATIONS_FROM_ZOOM) {
            place(Label.marked(Town.NAME, Style.TOWN, Point.CENTRE, zoom));
            return;
        }
        if (zoom < MAIN_STREETS_FROM_ZOOM)
            place(Label.at(Town.NAME, Style.TOWN, Point.CENTRE, zoom));
        town.underground().stops().forEach(
                stop -> place(Label.marked(stop.name(), Style.STATION, stop.position(), zoom)));
        placeAlong(River.NAME, Style.WATER, Polyline.sample(-2400, 2400, 16, River::at));
        if (zoom >= MAIN_STREETS_FROM_ZOOM) {
            town.parks().forEach(park -> place(Label.at(park.name(), Style.PARK, park.centre(), zoom)));
            town.streets().forEach(this::placeStreet);
        }
        if (zoom >= SHOPS_FROM_ZOOM)
            town.shops().forEach(shop -> place(Label.marked(shop.name(), Style.SHOP, shop.position(), zoom)));
    }

    static void paint(Sheet sheet, Theme theme) {
        BY_ZOOM.computeIfAbsent(sheet.zoom, Lettering::new).paintOn(sheet, theme);
    }

    private void paintOn(Sheet sheet, Theme theme) {
        if (zoom >= HOUSES_FROM_ZOOM) {
            // Numbers cannot collide with each other, so only those in sight need to be set.
            for (House house : town.houses()) {
                if (sheet.shows(house.centre())) {
                    Label number = Label.at(Integer.toString(house.number()), Style.HOUSE, house.centre(), zoom);
                    if (fits(number))
                        number.paint(sheet, theme);
                }
            }
        }
        labels.forEach(label -> label.paint(sheet, theme));
    }

    private void placeStreet(Street street) {
        if (street.roadClass() != RoadClass.STREET) {
            placeAlong(street.name(), Style.MAIN_STREET, street.path());
        } else if (zoom >= STREETS_FROM_ZOOM) {
            placeAlong(street.name(), Style.STREET, street.path());
        }
    }

    /** Repeats a name along a line, moving each copy to and fro until it finds room. */
    private void placeAlong(String name, Style style, Polyline line) {
        double dot = Sheet.metresPerDot(Math.min(zoom, HOUSES_FROM_ZOOM));
        int copies = (int) Math.max(1, Math.round(line.length() / (REPEAT_DOTS * dot)));
        for (int copy = 0; copy < copies; copy++) {
            double ideal = (copy + 0.5) * line.length() / copies;
            for (int attempt = 0; attempt < 12; attempt++) {
                double nudge = (attempt + 1) / 2 * (attempt % 2 == 0 ? 1 : -1) * NUDGE_DOTS * dot;
                if (place(Label.along(name, style, line, ideal + nudge, zoom)))
                    break;
            }
        }
    }

    private boolean place(Label label) {
        return label != null && fits(label) && labels.add(label);
    }

    private boolean fits(Label label) {
        return labels.stream().noneMatch(label::collidesWith);
    }
}
