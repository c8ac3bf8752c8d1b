package vorlat.core;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.MalformedURLException;
import java.net.URL;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;

/**
 * A transfer on the JDK's HTTP client. The URL is sent as it stands, and bodies are passed on untouched. A redirect is
 * followed only to the same scheme, host and port, so that neither the request nor what it carries (the uuid, the
 * device id, tokens) goes to a host that the engine did not name; any other redirect is reported as it came.
 */
final class UrlConnection extends AbstractSyncConnection {
    /** @param body null when the body is streamed */
    record Request(String method, String url, Map<String, String> headers, byte[] body, int timeoutMs) {}

    private static final int CHUNK_BYTES = 64 * 1024;
    private static final int MAX_REDIRECTS = 5;

    /** Those that ask for the same request elsewhere; the others ask for a GET. */
    private static final Set<Integer> SAME_METHOD_REDIRECTS = Set.of(307, 308);
    private static final Set<Integer> REDIRECTS = Set.of(301, 302, 303, 307, 308);

    private final Request request;
    private volatile HttpURLConnection http;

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
            http = open(target, method);
            if (Thread.interrupted())
                throw new InterruptedException();
            reportSending();
            sendBody(method, body);
            reportRequestSent();
            int status = http.getResponseCode();
            if (status < 0)
                throw new IOException("not an HTTP response");
            URL next = redirects < MAX_REDIRECTS ? sameOriginRedirect(target, status) : null;
            if (next == null || (body == null && SAME_METHOD_REDIRECTS.contains(status))) {
                reportResponse(status, http.getContentLengthLong(), responseHeaders());
                receiveBody(status);
                return;
            }
            http.disconnect();
            target = next;
            if (!SAME_METHOD_REDIRECTS.contains(status) && !method.equals("GET")) {
                method = "GET";
                body = new byte[0];
            }
        }
    }

    @Override
    void abort() {
        if (http != null)
            http.disconnect();
    }

    /** Null unless the reply is a redirect to the same scheme, host and port. */
    private URL sameOriginRedirect(URL from, int status) throws IOException {
        String location = http.getHeaderField("Location");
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

    private HttpURLConnection open(URL url, String method) throws IOException {
        // Hosts come from the server, which must not be able to name a local file.
        if (!url.getProtocol().matches("https?"))
            throw new MalformedURLException(url.toString());
        HttpURLConnection connection = (HttpURLConnection) url.openConnection();
        connection.setInstanceFollowRedirects(false);
        connection.setRequestMethod(method);
        connection.setConnectTimeout(request.timeoutMs);
        connection.setReadTimeout(request.timeoutMs);
        connection.setUseCaches(false);
        request.headers.forEach(connection::setRequestProperty);
        return connection;
    }

    /** Connects, and sends the body if there is one. @param body null when it is streamed */
    private void sendBody(String method, byte[] body) throws IOException, InterruptedException {
        if (body == null) {
            streamBody();
        } else if (!method.equals("POST")) {
            http.connect();
        } else {
            // So that the body goes out here, not with the wait for the reply's head, which has a window of its own.
            http.setDoOutput(true);
            http.setFixedLengthStreamingMode(body.length);
            try (OutputStream out = http.getOutputStream()) {
                send(out, body);
                writing(out::flush);
            }
        }
    }

    private void streamBody() throws IOException, InterruptedException {
        http.setDoOutput(true);
        // Room for a whole piece and its chunk's frame, so that each piece goes in one chunk.
        http.setChunkedStreamingMode(2 * MOST_WRITE_PIECE_BYTES);
        OutputStream out = http.getOutputStream();
        for (byte[] piece = takeBodyPiece(); piece != null; piece = takeBodyPiece()) {
            send(out, piece);
            writing(out::flush);
        }
        // Not closed after a failure: that would tell the server that half a body is whole.
        writing(out::close);
    }

    private Map<String, String> responseHeaders() {
        Map<String, String> headers = new LinkedHashMap<>();
        for (int i = 1; http.getHeaderFieldKey(i) != null; i++)
            headers.put(http.getHeaderFieldKey(i), http.getHeaderField(i));
        return headers;
    }

    private void receiveBody(int status) throws IOException, InterruptedException {
        long announced = status == HttpURLConnection.HTTP_NOT_MODIFIED ? 0 : http.getContentLengthLong();
        try (InputStream in =
                        status < HttpURLConnection.HTTP_BAD_REQUEST ? http.getInputStream() : http.getErrorStream()) {
            if (in == null)
                return;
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
}
