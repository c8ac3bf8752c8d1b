package service;

import com.sun.net.httpserver.HttpExchange;
import java.io.IOException;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.Arrays;
import java.util.HashMap;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** An immutable reply. */
public final class Response {
    /** What a fault does part of the way through the body. Throwing drops the connection. */
    interface Interruption {
        void happen() throws IOException;
    }

    private static final Pattern OPEN_RANGE = Pattern.compile("bytes=(\\d{1,18})-");
    private static final int WRITE_BYTES = 64 * 1024;
    private static final int ENDLESS = -1;
    private static final int PACED_PIECES_A_SECOND = 4;

    private final int status;
    private final Map<String, String> headers;
    private final ByteBuffer body;
    private final int interruptedAt;
    private final Interruption interruption;
    /** 0 sends as fast as the connection takes it. */
    private final int bytesPerSecond;

    private Response(
            int status, Map<String, String> headers, ByteBuffer body, int interruptedAt, Interruption interruption) {
        this(status, headers, body, interruptedAt, interruption, 0);
    }

    private Response(int status, Map<String, String> headers, ByteBuffer body, int interruptedAt,
            Interruption interruption, int bytesPerSecond) {
        this.status = status;
        this.headers = headers;
        this.body = body;
        this.interruptedAt = interruptedAt;
        this.interruption = interruption;
        this.bytesPerSecond = bytesPerSecond;
    }

    public static Response of(int status, byte[] body) {
        return new Response(status, Map.of(), ByteBuffer.wrap(body), 0, null);
    }

    public static Response of(int status, String text) {
        return of(status, text.getBytes(StandardCharsets.UTF_8));
    }

    public static Response status(int status) {
        return of(status, new byte[0]);
    }

    public static Response ok(String contentType, byte[] body) {
        return of(200, body).withHeader("Content-Type", contentType);
    }

    public static Response binary(byte[] body) {
        return ok("application/octet-stream", body);
    }

    public static Response xml(String document) {
        return ok("text/xml; charset=utf-8", document.getBytes(StandardCharsets.UTF_8));
    }

    public static Response xml(Xml root) {
        return xml(root.document());
    }

    /** The whole file, or its tail when the request has a Range header. */
    public static Response file(Request request, byte[] content) {
        String range = request.header("Range");
        if (range == null)
            return binary(content);
        Matcher matcher = OPEN_RANGE.matcher(range);
        BadRequest.unless(matcher.matches(), "unsupported range " + range);
        long first = Long.parseLong(matcher.group(1));
        if (first >= content.length)
            return status(416).withHeader("Content-Range", "bytes */" + content.length);
        return new Response(206, Map.of(), ByteBuffer.wrap(content).position((int) first), 0, null)
                .withHeader("Content-Range", "bytes " + first + "-" + (content.length - 1) + "/" + content.length);
    }

    /** Status 200 and a body without a length, which repeats {@code piece} until the client goes away. */
    public static Response endless(byte[] piece) {
        return new Response(200, Map.of(), ByteBuffer.wrap(piece), ENDLESS, null);
    }

    public int status() {
        return status;
    }

    public byte[] body() {
        return Arrays.copyOfRange(body.array(), body.position(), body.limit());
    }

    public Response withHeader(String name, String value) {
        Map<String, String> more = new HashMap<>(headers);
        more.put(name, value);
        return new Response(status, more, body, interruptedAt, interruption, bytesPerSecond);
    }

    public Response withBody(byte[] other) {
        return new Response(status, headers, ByteBuffer.wrap(other), interruptedAt, interruption, bytesPerSecond);
    }

    /** The body as a gzip file. That is part of the payload's format, not an HTTP content encoding. */
    public Response gzipped() {
        return withBody(Gzip.pack(body())).withHeader("Content-Type", "application/gzip");
    }

    Response interruptedAt(int offset, Interruption what) {
        return new Response(status, headers, body, offset, what, bytesPerSecond);
    }

    /** The same reply over a slow line, in real time: a rate of 1 sends a byte a second. */
    Response pacedAt(int rate) {
        return new Response(status, headers, body, interruptedAt, interruption, rate);
    }

    void send(HttpExchange exchange) throws IOException {
        headers.forEach(exchange.getResponseHeaders()::set);
        if (interruptedAt == ENDLESS) {
            sendForever(exchange);
            return;
        }
        exchange.sendResponseHeaders(status, body.hasRemaining() ? body.remaining() : -1);
        OutputStream out = exchange.getResponseBody();
        int sent = 0;
        if (interruption != null && interruptedAt < body.remaining()) {
            sent = interruptedAt;
            write(out, 0, sent);
            out.flush();
            interruption.happen();
        }
        write(out, sent, body.remaining());
    }

    /** Ends only by the IOException of a client that has gone. */
    private void sendForever(HttpExchange exchange) throws IOException {
        exchange.sendResponseHeaders(status, 0);
        OutputStream out = exchange.getResponseBody();
        while (true)
            write(out, 0, body.remaining());
    }

    /** In pieces, because the server copies each write into a buffer of twice its size. */
    private void write(OutputStream out, int from, int to) throws IOException {
        int piece = bytesPerSecond > 0 ? Math.max(1, Math.min(WRITE_BYTES, bytesPerSecond / PACED_PIECES_A_SECOND))
                                       : WRITE_BYTES;
        for (int offset = from; offset < to; offset += piece) {
            if (bytesPerSecond > 0)
                pause(Duration.ofSeconds(1).multipliedBy(piece).dividedBy(bytesPerSecond));
            out.write(body.array(), body.position() + offset, Math.min(piece, to - offset));
            if (bytesPerSecond > 0)
                out.flush();
        }
    }

    private static void pause(Duration duration) throws InterruptedIOException {
        try {
            Thread.sleep(duration.toMillis());
        } catch (InterruptedException stopped) {
            Thread.currentThread().interrupt();
            throw new InterruptedIOException("the service stops");
        }
    }
}
