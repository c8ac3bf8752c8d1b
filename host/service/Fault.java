package service;

import java.io.IOException;
import java.util.Arrays;
import java.util.Random;

/** Stands between a request and its endpoint; see {@link MapService#script}. */
@FunctionalInterface
public interface Fault {
    Response apply(Request request, Endpoint endpoint) throws IOException;

    static Fault reply(Response response) {
        return (request, endpoint) -> response;
    }

    static Fault status(int status) {
        return reply(Response.status(status));
    }

    /** Announces the whole body, and drops the connection after {@code bytes} of it. */
    static Fault cutBody(int bytes) {
        return (request, endpoint) -> endpoint.handle(request).interruptedAt(bytes, () -> {
            throw new IOException("scripted cut");
        });
    }

    /** Status 200 with bytes that are in no format. */
    static Fault garbage() {
        byte[] noise = new byte[512];
        new Random(1).nextBytes(noise);
        return reply(Response.binary(noise));
    }

    /** Sends the client to another address, which may be on another host. */
    static Fault redirect(String location) {
        return reply(Response.status(302).withHeader("Location", location));
    }

    /** Gives the reply with its body sent a byte a second, so that no read waits long enough to time out. */
    static Fault trickle(Response response) {
        return reply(response.pacedAt(1));
    }

    /** Status 200 and a body that never ends. */
    static Fault endlessBody() {
        byte[] piece = new byte[64 * 1024];
        Arrays.fill(piece, (byte) '<');
        return reply(Response.endless(piece));
    }

    static Fault ignoreRange() {
        return (request, endpoint) -> endpoint.handle(request.withoutHeader("Range"));
    }

    /** Sends the reply at that many bytes a second, as a slow line would. */
    static Fault slowLine(int bytesPerSecond) {
        return (request, endpoint) -> endpoint.handle(request).pacedAt(bytesPerSecond);
    }

    /** Holds requests back before the status line. */
    static Stall stall() {
        return new Stall(Stall.BEFORE_HEAD);
    }

    /** Holds requests back after {@code bytes} of the body. */
    static Stall stallAfter(int bytes) {
        return new Stall(bytes);
    }

    /** Holds this reply back after {@code bytes} of its body. */
    static Stall stallAfter(int bytes, Response response) {
        return new Stall(bytes, response);
    }
}
