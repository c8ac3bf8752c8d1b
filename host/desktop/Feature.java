package desktop;

import java.util.List;

/** How one of the engine's features shows itself in the window and on the tour. All of it runs on the main thread. */
public interface Feature {
    /**
     * Its action must not wait; what comes of it later is told with {@link Demo#say}. The tip says what it does, and
     * the window shows it when the mouse rests on the button. One that acts on the map is refused, with a word, while
     * a panorama hides the map.
     */
    record Button(String label, String tip, boolean needsMap, Runnable action) {
        public Button(String label, String tip, Runnable action) {
            this(label, tip, true, action);
        }

        /** For what works as well over a panorama. */
        public static Button anywhere(String label, String tip, Runnable action) {
            return new Button(label, tip, false, action);
        }
    }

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
