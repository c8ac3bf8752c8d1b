package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.util.function.BooleanSupplier;
import org.junit.jupiter.api.Test;
import phone.Phone;
import vorlat.core.CoreApplication;

/** The routes on the map when the window closed, which it shows again when it opens. */
class ChosenRouteScenario extends WindowScenario {
    private static final String SECOND_OF_THREE = "route 2 of 3";

    /**
     * A restored set is on the map only, and is stored again as the window closes. The second life closes while the
     * map still moves, when the engine holds back the work queued on its worker; the third over a panorama, which
     * never stops drawing.
     */
    @Test
    void theRouteThatWasShownIsShownAgainAfterEveryRestart() throws IOException, InterruptedException {
        runInAnotherProcess("chooseTheSecondRouteAndClose");
        runInAnotherProcess("seeTheRestoredRouteAndCloseWhileTheMapMoves");
        runInAnotherProcess("seeTheRestoredRouteAndCloseOverAPanorama");
        open();
        assertEquals(SECOND_OF_THREE, firstRouteTold());
    }

    void chooseTheSecondRouteAndClose() {
        open();
        try {
            press("Drive");
            Phone.await("the routes", () -> hasTold("route 1 of 3"));
            press("Next route");
            assertEquals(SECOND_OF_THREE, lastTold().substring(0, SECOND_OF_THREE.length()));
        } finally {
            close();
        }
    }

    void seeTheRestoredRouteAndCloseWhileTheMapMoves() {
        closeDrawingAfter(() -> demo.fingers.fling(100, 300, 400, 300), "the map to move", () -> true);
    }

    void seeTheRestoredRouteAndCloseOverAPanorama() {
        closeDrawingAfter(
                () -> press("Panorama"), "the panorama", () -> demo.view.isShowing(CoreApplication.PANORAMA_JOB));
    }

    /** Once the restored route is told, the deed is done, and the window closes as soon as it draws what came of it. */
    private void closeDrawingAfter(Runnable deed, String what, BooleanSupplier shown) {
        open();
        try {
            assertEquals(SECOND_OF_THREE, firstRouteTold());
            deed.run();
            int frames = demo.view.frameCount();
            Phone.await(what, () -> shown.getAsBoolean() && demo.view.frameCount() > frames + 1);
        } finally {
            close();
        }
    }

    private String firstRouteTold() {
        Phone.await("the restored routes", () -> hasTold("route "));
        String told = this.told.stream().filter(line -> line.startsWith("route ")).findFirst().orElseThrow();
        return told.substring(0, SECOND_OF_THREE.length());
    }
}
