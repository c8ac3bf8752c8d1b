package vorlat.core;

/** The engine looks this class up when it starts, and needs nothing in it. */
final class HttpImpl {
    private HttpImpl() {}
}
