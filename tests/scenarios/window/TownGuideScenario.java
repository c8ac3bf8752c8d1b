package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.awt.geom.Point2D;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.Fault;
import service.Stall;
import service.markup.TownLayers;
import service.town.Point;
import service.town.Shop;
import service.town.Town;
import service.town.TransitLine;

/**
 * The built-in town guide: what it tells when its layers are in, and what it says of a shop or a bus that is tapped.
 */
class TownGuideScenario extends WindowScenario {
    /** The guide's own sights, which its package holds. */
    private static final int SIGHTS = 4;

    /**
     * The shops come last, held back by the service; the message counts them first all the same, as the guide lists
     * them. Nothing else is told between the press and that message.
     */
    @Test
    void theGuideTellsHowManyShopsSightsAndBusesItShowsInItsOwnOrder() {
        open();
        Stall shops = demo.service.script(TownLayers.SHOPS_PATH, 1, Fault.stall());
        press("Town guide");
        Phone.await("the shops' request", () -> shops.waiting() == 1);
        Phone.settle();
        shops.release();
        Phone.await("the guide's layers", () -> hasTold("the town guide shows"));
        String tally = "the town guide shows " + Town.get().shops().size() + " shops, " + SIGHTS + " sights, "
                       + TownLayers.busPlaces().size() + " buses";
        assertEquals(List.of("opening the town guide", tally), told);
    }

    @Test
    void aTappedBusTellsItsLineAndATappedShopItsNameAndKind() {
        open();
        press("Town guide");
        Phone.await("the guide's layers", () -> hasTold("the town guide shows"));
        Phone.settle();
        List<Point> buses = TownLayers.busPlaces();
        List<Point> everything = new ArrayList<>(buses);
        Town.get().shops().forEach(shop -> everything.add(shop.position()));

        Point bus = buses.stream().max(Comparator.comparingDouble(place -> clearance(place, everything))).orElseThrow();
        TransitLine line = Town.get().bus();
        assertEquals(List.of("bus " + line.name() + ", " + line.stops().get(line.stops().size() - 1).name()),
                toldByTapping(bus));

        Shop shop = Town.get()
                            .shops()
                            .stream()
                            .max(Comparator.comparingDouble(candidate -> clearance(candidate.position(), everything)))
                            .orElseThrow();
        assertEquals(List.of(shop.name() + ", " + shop.category().title()), toldByTapping(shop.position()));
        assertFalse(told.stream().anyMatch(String::isBlank), String.join("\n", told));
    }

    /**
     * A cafe tapped in the guide is the one that the reviews act on, as a cafe found by a search is; a shop of another
     * kind tapped after it leaves it so.
     */
    @Test
    void theReviewsActOnTheCafeTappedLastInTheGuide() {
        open();
        press("Town guide");
        Phone.await("the guide's layers", () -> hasTold("the town guide shows"));
        Phone.settle();
        List<Point> everything = new ArrayList<>(TownLayers.busPlaces());
        Town.get().shops().forEach(shop -> everything.add(shop.position()));
        Shop cafe = clearest(Shop.Category.CAFE, everything);
        Shop bakery = clearest(Shop.Category.BAKERY, everything);

        assertEquals(List.of(cafe.name() + ", Cafe"), toldByTapping(cafe.position()));
        assertEquals(List.of("reading the reviews of " + cafe.name()), toldBy("Reviews"));
        Phone.await("the reviews", () -> hasTold(cafe.name() + ", rated "));
        assertEquals(cafe.name(), features.search.chosen().orElseThrow().name());

        toldByTapping(bakery.position());
        assertEquals("writing your review of " + cafe.name(), toldBy("Write a review").get(0));
        Phone.await("the published review", () -> hasTold(cafe.name() + " is now rated"));
        assertTrue(hasTold("your review of " + cafe.name() + " (4 of 5) is published"), String.join("\n", told));
    }

    /** The shop of that kind that stands farthest from the guide's other places. */
    private Shop clearest(Shop.Category kind, List<Point> everything) {
        return Town.get()
                .shops()
                .stream()
                .filter(shop -> shop.category() == kind)
                .max(Comparator.comparingDouble(shop -> clearance(shop.position(), everything)))
                .orElseThrow();
    }

    /** How far, in pixels, the nearest other shop or bus of the guide is, so that a tap finds the place alone. */
    private double clearance(Point place, List<Point> others) {
        Point2D.Float at = onScreen(place);
        return others.stream()
                .filter(other -> other != place)
                .mapToDouble(other -> at.distance(onScreen(other)))
                .min()
                .orElseThrow();
    }

    /** The user brings the place to the middle of the map, and taps it there. */
    private List<String> toldByTapping(Point place) {
        demo.jumpTo(place, Demo.TOWN_ZOOM);
        Phone.settle();
        int before = told.size();
        Point2D.Float at = onScreen(place);
        demo.fingers.tap(at.x, at.y);
        Phone.settle();
        List<String> said = List.copyOf(told.subList(before, told.size()));
        assertFalse(said.isEmpty(), "a word for the tap at " + at);
        return said;
    }

    private Point2D.Float onScreen(Point place) {
        return demo.map.toScreen(Demo.worldOf(place));
    }
}
