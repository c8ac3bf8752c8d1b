package service;

import java.io.IOException;

/** Answers the requests for one path. Called on many threads at once. */
@FunctionalInterface
public interface Endpoint {
    /** @throws BadRequest when a real server would refuse the request */
    Response handle(Request request) throws IOException;
}
