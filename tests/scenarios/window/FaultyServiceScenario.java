package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.function.Supplier;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.Fault;
import service.Request;
import service.Stall;
import vorlat.core.CoreApplication;

/** The window's controls, pressed while the service lets the window down. */
class FaultyServiceScenario extends WindowScenario {
    private static final List<Map.Entry<String, Supplier<Fault>>> FAULTS = List.of(Map.entry("a stall", Fault::stall),
            Map.entry("status 503", () -> Fault.status(503)), Map.entry("garbage", Fault::garbage));

    /** Long enough for the driver to drive on and the engine to ask again; each second plays the map's frames. */
    private static final Duration AFTERWARDS = Duration.ofSeconds(3);

    /**
     * Every kind of request that the controls make, in turn, stalls or fails at the service while every control is
     * pressed, in the window's order or backwards, by turns; a press that throws would end the window.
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
        assertTrue(kinds.keySet().containsAll(List.of("router", "search", "tiles")), kinds.toString());
        boolean backwards = false;
        for (var kind : kinds.entrySet()) {
            for (var fault : FAULTS) {
                List<Fault> scripted = kind.getValue()
                                               .stream()
                                               .map(path -> demo.service.script(path, fault.getValue().get()))
                                               .toList();
                pressEveryControl(kind.getKey() + " requests with " + fault.getKey(), backwards);
                backwards = !backwards;
                kind.getValue().forEach(demo.service::clearFaults);
                scripted.stream().filter(Stall.class ::isInstance).map(Stall.class ::cast).forEach(Stall::release);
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
            try {
                press(label);
                Phone.runBriefly();
            } catch (RuntimeException | AssertionError failure) {
                throw new AssertionError(label + " pressed during " + during + ": " + failure, failure);
            }
        }
        try {
            Phone.advance(AFTERWARDS);
        } catch (RuntimeException failure) {
            throw new AssertionError("after the presses during " + during + ": " + failure, failure);
        }
    }

    /** The panorama viewer would draw all the while, and the routes' driver drive on. */
    private void putAway() {
        if (demo.view.isShowing(CoreApplication.PANORAMA_JOB))
            press("Panorama");
        press("No route");
    }
}
