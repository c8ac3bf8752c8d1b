package scenarios.tiles;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import org.junit.jupiter.api.Test;
import service.town.Edge;
import service.town.House;
import service.town.Junction;
import service.town.Shop;
import service.town.Street;
import service.town.Town;

/** What the endpoints rely on, whatever is changed in the town's plan. */
class TownScenario {
    @Test
    void everyJunctionCanBeReachedAndEveryNameIsUnique() {
        Town town = Town.get();
        Junction start = town.junctions().get(0);
        for (Junction goal : town.junctions()) {
            Junction reached = start;
            for (Edge edge : town.shortestPath(start, goal, Edge::seconds)) {
                assertEquals(reached.position(), edge.path().start());
                reached = edge.to();
            }
            assertEquals(goal, reached);
        }
        assertTrue(town.edges().stream().anyMatch(Edge::bridge));

        for (List<String> names : List.of(town.streets().stream().map(Street::name).toList(),
                     town.houses().stream().map(House::address).toList(),
                     town.shops().stream().map(Shop::name).toList()))
            assertEquals(names.size(), names.stream().distinct().count());
    }
}
