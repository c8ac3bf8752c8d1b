package vorlat.core;

/**
 * What {@link CoreApplication#init} throws when another process holds the engine's data folder, and what a host
 * throws when another process is about to start there. That process keeps it for as long as it lives; this one has
 * changed nothing in it, and its engine stays down.
 */
public final class FolderInUseException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final String folder;

    @CalledByEngine
    public FolderInUseException(String folder) {
        super("Error: tarvenko initialization failed: " + folder + " is in use by another process");
        this.folder = folder;
    }

    /** The data folder, as the engine was given it. */
    public String folder() {
        return folder;
    }
}
