package vorlat.vorlatorvik;

/**
 * Something that the application draws over the map. A touch handler returns whether it takes the touch; only the
 * overlay that took the press hears the rest. Places are in screen pixels.
 */
public interface Overlay {
    /** Called within the engine's frame, the only time at which {@link MapController#draw} works. */
    default void paint(MapController map) {}

    default boolean onDown(float x, float y) {
        return false;
    }

    /** The movement, then the place before it. False leaves the rest of the touch to the map. */
    default boolean onScroll(float dx, float dy, float x, float y) {
        return false;
    }

    default boolean onUp(float x, float y) {
        return true;
    }

    default boolean onSingleTapUp(float x, float y) {
        return false;
    }

    default boolean onDoubleTap(float x, float y) {
        return false;
    }

    default boolean onLongPress(float x, float y) {
        return false;
    }
}
