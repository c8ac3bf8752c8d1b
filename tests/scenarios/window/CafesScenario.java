package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.awt.geom.Point2D;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.town.Shop;
import service.town.Town;

/** The cafes that a search finds, whose pins the view is fitted to. */
class CafesScenario extends WindowScenario {
    @Test
    void everyCafeFoundIsInTheView() {
        open();
        press("Cafes");
        Phone.await("the cafes", () -> hasTold("the nearest is"));
        Phone.settle();
        List<Shop> cafes = Town.get().shops().stream().filter(shop -> shop.category() == Shop.Category.CAFE).toList();
        // The search around the middle of the town finds every one of its cafes.
        assertEquals(cafes.size() + " cafes", lastTold().substring(0, lastTold().indexOf(',')));
        for (Shop cafe : cafes) {
            Point2D.Float at = demo.map.toScreen(Demo.worldOf(cafe.position()));
            assertTrue(at.x >= 0 && at.y >= 0 && at.x < demo.view.width() && at.y < demo.view.height(),
                    cafe.name() + " at " + at + " in the view");
        }
    }
}
