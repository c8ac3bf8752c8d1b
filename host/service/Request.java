package service;

import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;

/**
 * A request as it arrived.
 *
 * @param origin the service's own address, ending in "/", for replies that contain URLs
 * @param target the path and query, as they were sent
 * @param headers by lower-case name
 */
public record Request(String origin, String method, String target, Map<String, String> headers, byte[] body) {
    /** The key into the table of endpoints: no query, no leading slash and no doubled slashes. */
    public String path() {
        return target.split("\\?", 2)[0].replaceAll("/+", "/").substring(1);
    }

    public Parameters query() {
        int start = target.indexOf('?');
        return new Parameters(start < 0 ? "" : target.substring(start + 1));
    }

    /** Null when the header was not sent. */
    public String header(String name) {
        return headers.get(name.toLowerCase(Locale.ROOT));
    }

    public String text() {
        return new String(body, StandardCharsets.UTF_8);
    }

    public Multipart multipart() {
        return new Multipart(header("Content-Type"), body);
    }

    /** The query of a request that has to be a GET. */
    public Parameters expectGet() {
        return expect("GET");
    }

    /** The query of a request that has to be a POST. */
    public Parameters expectPost() {
        return expect("POST");
    }

    Request withoutHeader(String name) {
        Map<String, String> others = new HashMap<>(headers);
        others.remove(name.toLowerCase(Locale.ROOT));
        return new Request(origin, method, target, others, body);
    }

    private Parameters expect(String wanted) {
        BadRequest.unless(method.equals(wanted), "the method must be " + wanted);
        return query();
    }

    @Override
    public String toString() {
        return method + " " + target;
    }
}
