package desktop;

import java.util.List;

/** How one of the engine's features shows itself in the window and on the tour. All of it runs on the main thread. */
public interface Feature {
    /** Its action must not wait; what comes of it later is told with {@link Demo#say}. */
    record Button(String label, Runnable action) {}

    /**
     * {@code visit} drives the feature and checks the outcome; then the map settles and its picture is taken, if the
     * stop has one. {@code leave} puts things back for the next stop.
     */
    record Stop(String name, boolean hasPicture, Runnable visit, Runnable leave) {
        public static Stop withPicture(String name, Runnable visit, Runnable leave) {
            return new Stop(name, true, visit, leave);
        }

        public static Stop withPicture(String name, Runnable visit) {
            return withPicture(name, visit, () -> {});
        }

        public static Stop withoutPicture(String name, Runnable visit) {
            return new Stop(name, false, visit, () -> {});
        }
    }

    List<Button> buttons();

    /** Takes off the screen whatever the buttons have put there. */
    default void putAway() {}

    List<Stop> stops();
}
