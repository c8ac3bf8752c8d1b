package vorlat.streetview;

import java.util.ArrayList;
import java.util.List;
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
    private static Consumer<List<String>> placeListener = streets -> {};
    /** The street names of the node being shown, as the viewer writes them by its arrows; told once it has all. */
    private static final List<String> streetsWritten = new ArrayList<>();

    private STVActivity() {}

    /**
     * Shows the panorama nearest to a place. {@link EngineView#stopJob} closes it again.
     *
     * @param bearing where to look first, in degrees clockwise from north
     */
    public static void open(EngineView onView, double lat, double lon, double bearing, Consumer<Failure> onFailure) {
        open(onView, lat, lon, bearing, onFailure, streets -> {});
    }

    /**
     * As {@link #open(EngineView, double, double, double, Consumer)}, and each node that the viewer shows, the first
     * and each that the user walks to, is told by the names of the streets that its arrows lead along, in the
     * viewer's order, each once. A node whose arrows have no names is not told.
     */
    public static void open(EngineView onView, double lat, double lon, double bearing, Consumer<Failure> onFailure,
            Consumer<List<String>> onShown) {
        view = onView;
        failureListener = onFailure;
        placeListener = onShown;
        streetsWritten.clear();
        // The engine's direction counts anticlockwise from east.
        setupLatLonDirection(lat, lon, 90 - bearing);
        view.startJob(CoreApplication.PANORAMA_JOB);
    }

    /**
     * The viewer writes the street names by a node's arrows as it builds the node's scene, all in one frame, and the
     * arrows live as long as the node is shown.
     */
    static void onStreetNameWritten(String street) {
        if (streetsWritten.isEmpty())
            Phone.post(() -> {
                List<String> streets = List.copyOf(streetsWritten);
                streetsWritten.clear();
                // A viewer closed or opened anew since keeps no word of the node before.
                if (!streets.isEmpty() && view.isShowing(CoreApplication.PANORAMA_JOB))
                    placeListener.accept(streets);
            });
        if (!streetsWritten.contains(street))
            streetsWritten.add(street);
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
