package desktop;

import java.util.List;

/** What a user can do with one of the engine's features in the window. All of it runs on the main thread. */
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

        /** As the window does when the button is pressed. */
        public void press(Demo demo) {
            if (needsMap && !demo.isMapShowing())
                demo.say(label + " acts on the map, which the panorama hides, and did nothing: press Panorama to go"
                         + " back to the map");
            else
                action.run();
        }
    }

    List<Button> buttons();

    /** Takes off the screen whatever the buttons have put there. */
    default void putAway() {}
}
