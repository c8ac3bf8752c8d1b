package vorlat.core;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.MalformedURLException;
import java.net.URL;
import java.util.Map;
import java.util.Set;
import java.util.regex.Pattern;
import phone.Diagnostics;

/**
 * A transfer on a {@link SocketExchange}, whose every step goes within a window and whose writes go as the server
 * reads; GETs and POSTs alike, so that they honour the same proxy, TLS defaults and windows. The URL is sent as it
 * stands, and bodies are passed on untouched. A redirect is followed only to the same scheme, host and port, so that
 * neither the request nor what it carries (the uuid, the device id, tokens) goes to a host that the engine did not
 * name; any other redirect is reported as it came.
 */
final class UrlConnection extends AbstractSyncConnection {
    /** @param body null when the body is streamed */
    record Request(String method, String url, Map<String, String> headers, byte[] body, int timeoutMs) {}

    private static final int CHUNK_BYTES = 64 * 1024;
    private static final int MAX_REDIRECTS = 5;

    /** Those that ask for the same request elsewhere; the others ask for a GET. */
    private static final Set<Integer> SAME_METHOD_REDIRECTS = Set.of(307, 308);
    private static final Set<Integer> REDIRECTS = Set.of(301, 302, 303, 307, 308);

    /** A host named by its loopback address, or "localhost". */
    private static final Pattern LOOPBACK_NAME =
            Pattern.compile("localhost|127(\\.\\d{1,3}){3}|\\[(0{0,4}:){2,7}0{0,3}1\\]", Pattern.CASE_INSENSITIVE);

    private final Request request;
    /** Where the transfer asks now; null before it has begun. */
    private volatile URL target;
    /** Whether the server of {@link #target} is outside this process, once that was asked. */
    private volatile Peer peer;
    private volatile SocketExchange current;

    UrlConnection(long record, Request request) {
        super(record, request.timeoutMs);
        this.request = request;
    }

    @Override
    void transfer() throws IOException, InterruptedException {
        URL target = new URL(request.url);
        String method = request.method;
        byte[] body = request.body;
        for (int redirects = 0;; redirects++) {
            checkScheme(target);
            this.target = target;
            Redirect next = exchange(target, method, body, redirects < MAX_REDIRECTS);
            if (next == null)
                return;
            target = next.to;
            if (!SAME_METHOD_REDIRECTS.contains(next.status) && !method.equals("GET")) {
                method = "GET";
                body = new byte[0];
            }
        }
    }

    private record Redirect(URL to, int status) {}

    /**
     * On a connection of its own, which the reply ends. The redirect to follow, or null; a streamed body cannot be
     * sent again, so a redirect that asks for the same request is told as it came.
     */
    private Redirect exchange(URL target, String method, byte[] body, boolean mayRedirect)
            throws IOException, InterruptedException {
        try (SocketExchange exchange = new SocketExchange(target, request.timeoutMs)) {
            current = exchange;
            if (Thread.interrupted())
                throw new InterruptedException();
            reportSending();
            exchange.open(this::withinWindow);
            long length = method.equals("GET") ? SocketExchange.NO_BODY
                          : body == null       ? SocketExchange.STREAMED
                                               : body.length;
            OutputStream[] out = {null};
            withinWindow(() -> out[0] = exchange.sendHead(method, request.headers, length));
            if (length == SocketExchange.STREAMED) {
                streamBody(out[0]);
            } else if (length != SocketExchange.NO_BODY) {
                send(out[0], body);
                withinWindow(out[0] ::close);
            }
            reportRequestSent();
            int status = exchange.readHead();
            URL next = mayRedirect ? sameOriginRedirect(target, status, exchange.header("Location")) : null;
            if (next != null && !(body == null && SAME_METHOD_REDIRECTS.contains(status)))
                return new Redirect(next, status);
            reportResponse(status, exchange.contentLength(), exchange.headers());
            receiveBody(status, exchange.contentLength(), exchange.body());
            return null;
        } finally {
            current = null;
        }
    }

    @Override
    void abort() {
        SocketExchange exchange = current;
        if (exchange != null)
            exchange.close();
    }

    private record Peer(URL url, boolean elsewhere) {}

    /**
     * A server in this process listens on a port of the loopback interface through a socket of this process; any
     * other is elsewhere. Looked at once for each address, since the answer reads the system's tables.
     */
    @Override
    boolean isServedByAnotherProcess() {
        URL url = target;
        if (url == null)
            return false;
        Peer known = peer;
        if (known == null || !known.url.equals(url)) {
            boolean here = LOOPBACK_NAME.matcher(url.getHost()).matches() && Diagnostics.listensHere(portOf(url));
            known = new Peer(url, !here);
            peer = known;
        }
        return known.elsewhere;
    }

    /** Hosts come from the server, which must not be able to name a local file. */
    private static void checkScheme(URL url) throws MalformedURLException {
        if (!url.getProtocol().matches("https?"))
            throw new MalformedURLException(url.toString());
    }

    /** Null unless the reply is a redirect to the same scheme, host and port. */
    private static URL sameOriginRedirect(URL from, int status, String location) throws IOException {
        if (!REDIRECTS.contains(status) || location == null)
            return null;
        URL to = new URL(from, location);
        boolean sameOrigin = to.getProtocol().equalsIgnoreCase(from.getProtocol())
                             && to.getHost().equalsIgnoreCase(from.getHost()) && portOf(to) == portOf(from);
        return sameOrigin ? to : null;
    }

    private static int portOf(URL url) {
        return url.getPort() < 0 ? url.getDefaultPort() : url.getPort();
    }

    private void streamBody(OutputStream out) throws IOException, InterruptedException {
        for (byte[] piece = takeBodyPiece(); piece != null; piece = takeBodyPiece()) {
            send(out, piece);
            withinWindow(out::flush);
        }
        // Not closed after a failure: that would tell the server that half a body is whole.
        withinWindow(out::close);
    }

    private void receiveBody(int status, long contentLength, InputStream in) throws IOException, InterruptedException {
        long announced = status == HttpURLConnection.HTTP_NOT_MODIFIED ? 0 : contentLength;
        for (long left = announced < 0 ? Long.MAX_VALUE : announced; left > 0;) {
            byte[] buffer = new byte[(int) Math.min(left, CHUNK_BYTES)];
            int length = in.read(buffer);
            if (length < 0 && announced < 0)
                return;
            if (length < 0)
                throw new EOFException("the body was cut short");
            reportBodyData(buffer, length);
            left -= length;
        }
    }
}
