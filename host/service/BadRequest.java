package service;

/** Refuses a request: the client gets 400, and {@link MapService#refusals} the reason. */
public final class BadRequest extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public BadRequest(String reason) {
        super(reason);
    }

    public static void unless(boolean condition, String reason) {
        if (!condition)
            throw new BadRequest(reason);
    }
}
