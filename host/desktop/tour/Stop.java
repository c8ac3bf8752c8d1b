package desktop.tour;

/**
 * One visit of the tour. {@code visit} drives a feature and checks the outcome; then the map settles and its picture
 * is taken, if the stop has one. {@code leave} puts things back for the next stop. Main thread only.
 */
record Stop(String name, boolean hasPicture, Runnable visit, Runnable leave) {
    static Stop withPicture(String name, Runnable visit, Runnable leave) {
        return new Stop(name, true, visit, leave);
    }

    static Stop withPicture(String name, Runnable visit) {
        return withPicture(name, visit, () -> {});
    }

    static Stop withoutPicture(String name, Runnable visit) {
        return new Stop(name, false, visit, () -> {});
    }
}
