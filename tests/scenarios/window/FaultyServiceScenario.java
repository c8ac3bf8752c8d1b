package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import desktop.Feature;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.function.Supplier;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.Fault;
import service.Request;
import service.Stall;
import vorlat.core.HttpEngine;

/** The window's controls, pressed while the service lets the window down. */
class FaultyServiceScenario extends WindowScenario {
    private static final List<Map.Entry<String, Supplier<Fault>>> FAULTS = List.of(Map.entry("a stall", Fault::stall),
            Map.entry("status 503", () -> Fault.status(503)), Map.entry("garbage", Fault::garbage));

    /** Longer than a step of zoom, which is told once it is taken; the other controls tell at once. */
    private static final Duration AFTER_A_PRESS = Duration.ofMillis(500);
    /** Long enough for the driver to drive on and the engine to ask again; each second plays the map's frames. */
    private static final Duration AFTERWARDS = Duration.ofSeconds(3);

    private static final String ROUTE_SHOWN = "route 1 of";
    private static final String ADDRESS_FOUND = ", Alderwick, Vorland";
    private static final String CAFES_FOUND = "the nearest is";

    /**
     * The control that is pressed once more, alone, after the others; the faults whose failure it then tells, with one
     * of those lines; and what no control may claim while that kind of request fails. The engine takes a drive's reply
     * that does not parse for the router's word that there is no route, and asks again for a search that got 503.
     */
    private record Claims(
            String probe, List<String> toldFor, List<String> toldOnFailure, List<String> neverWithoutService) {}

    private static final Map<String, Claims> CLAIMS = Map.of("router",
            new Claims("Drive", List.of("status 503", "garbage"),
                    List.of("the router does not answer", "there is no route"), List.of(ROUTE_SHOWN)),
            "search",
            new Claims("Cafes", List.of("garbage"), List.of("the search failed"), List.of(ADDRESS_FOUND, CAFES_FOUND)));

    /**
     * Every kind of request that the controls make, in turn, stalls or fails at the service while every control is
     * pressed, in the window's order or backwards, by turns. A press that throws would end the window; each press
     * says something, and no control claims what the failing service would have had to give.
     */
    @Test
    void noPressEndsTheWindowWhileAnyKindOfRequestStallsOrFails() {
        open();
        pressEveryControl("no fault", false);
        pressEveryControl("no fault", true);
        // A kind of request is the host that it goes to.
        Map<String, List<String>> kinds =
                demo.service.requests()
                        .stream()
                        .map(Request::path)
                        .distinct()
                        .collect(Collectors.groupingBy(
                                path -> path.substring(0, path.indexOf('/')), TreeMap::new, Collectors.toList()));
        assertTrue(kinds.keySet().containsAll(CLAIMS.keySet()) && kinds.containsKey("tiles"), kinds.toString());
        boolean backwards = false;
        for (var kind : kinds.entrySet()) {
            for (var fault : FAULTS) {
                // The replies to the last round's requests, and to those that a stall held back, come first.
                if (CLAIMS.containsKey(kind.getKey()))
                    Phone.settle();
                List<Fault> scripted = kind.getValue()
                                               .stream()
                                               .map(path -> demo.service.script(path, fault.getValue().get()))
                                               .toList();
                String during = kind.getKey() + " requests with " + fault.getKey();
                int before = told.size();
                pressEveryControl(during, backwards);
                backwards = !backwards;
                Claims claims = CLAIMS.get(kind.getKey());
                if (claims != null)
                    expectHonesty(claims, fault.getKey(), before, during);
                kind.getValue().forEach(demo.service::clearFaults);
                scripted.stream().filter(Stall.class ::isInstance).map(Stall.class ::cast).forEach(Stall::release);
                // What the stall let go may be on its way through the loopback, where no thread is busy with it and
                // settling would miss it, to be told in the next round: it is in once its connection has ended.
                Phone.await("the replies that the stall held back", () -> HttpEngine.transfersRunning() == 0);
                putAway();
            }
        }
        assertEquals(List.of(), demo.service.refusals());
    }

    private void pressEveryControl(String during, boolean backwards) {
        List<String> labels = new ArrayList<>(labels());
        if (backwards)
            Collections.reverse(labels);
        for (String label : labels) {
            int before = told.size();
            try {
                press(label);
                Phone.runPending();
                if (told.size() == before)
                    Phone.advance(AFTER_A_PRESS);
            } catch (RuntimeException | AssertionError failure) {
                throw new AssertionError(label + " pressed during " + during + ": " + failure, failure);
            }
            assertTrue(told.size() > before || isOfflineMaps(label),
                    label + " pressed during " + during + " said nothing");
        }
        try {
            Phone.advance(AFTERWARDS);
        } catch (RuntimeException failure) {
            throw new AssertionError("after the presses during " + during + ": " + failure, failure);
        }
    }

    /** A stalled reply never comes, and nothing is claimed of it; a failure is told once it has come. */
    private void expectHonesty(Claims claims, String fault, int before, String during) {
        putAway();
        if (claims.toldFor().contains(fault)) {
            int probed = told.size();
            press(claims.probe());
            Phone.await(claims.toldOnFailure() + " from " + claims.probe() + " during " + during,
                    () -> toldSince(probed).anyMatch(line -> claims.toldOnFailure().stream().anyMatch(line::contains)));
        }
        Phone.settle();
        List<String> claimed = toldSince(before)
                                       .filter(line -> claims.neverWithoutService().stream().anyMatch(line::contains))
                                       .toList();
        assertEquals(List.of(), claimed, "told during " + during);
    }

    /** Whose messages while a download is under way the offline scenarios judge. */
    private boolean isOfflineMaps(String label) {
        return features.offline.buttons().stream().anyMatch(button -> button.label().equals(label));
    }

    private Stream<String> toldSince(int index) {
        return told.stream().skip(index);
    }

    /**
     * The panorama viewer would draw all the while, and the routes' driver drive on; the cafes' pins go, and the phone
     * is back on wifi, so that each round starts alike.
     */
    private void putAway() {
        features.all().forEach(Feature::putAway);
        if (Demo.isOffline())
            press("Flight mode");
    }
}
