package vorlat.streetview;

import java.util.function.Consumer;
import phone.Phone;
import vorlat.core.CalledByEngine;
import vorlat.core.CoreApplication;
import vorlat.core.EngineView;

/** Opens the panorama viewer over whatever the view shows, and closes it when the engine gives up. Main thread only. */
public final class STVActivity {
    public enum Failure { ERROR, NOT_AVAILABLE }

    private static EngineView view;
    private static Consumer<Failure> failureListener;

    private STVActivity() {}

    /**
     * Shows the panorama nearest to a place. {@link EngineView#stopJob} closes it again.
     *
     * @param bearing where to look first, in degrees clockwise from north
     */
    public static void open(EngineView onView, double lat, double lon, double bearing, Consumer<Failure> onFailure) {
        view = onView;
        failureListener = onFailure;
        // The engine's direction counts anticlockwise from east.
        setupLatLonDirection(lat, lon, 90 - bearing);
        view.startJob(CoreApplication.PANORAMA_JOB);
    }

    @CalledByEngine
    static boolean is16() {
        return false;
    }

    @CalledByEngine
    static void showErrorMessageAndClose() {
        closeWith(Failure.ERROR);
    }

    @CalledByEngine
    static void showPanoramsNotAvailableMessageAndClose() {
        closeWith(Failure.NOT_AVAILABLE);
    }

    /** Later, because the engine is calling from inside the viewer. */
    private static void closeWith(Failure failure) {
        Phone.post(() -> {
            if (view.isShowing(CoreApplication.PANORAMA_JOB)) {
                view.stopJob();
                failureListener.accept(failure);
            }
        });
    }

    private static native void setupLatLonDirection(double lat, double lon, double direction);
}
