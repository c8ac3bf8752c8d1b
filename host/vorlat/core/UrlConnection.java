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

/** A transfer on the JDK's HTTP client. The URL is sent as it stands, and bodies are passed on untouched. */
final class UrlConnection extends AbstractSyncConnection {
    /** @param body null when the body is streamed */
    record Request(String method, String url, Map<String, String> headers, byte[] body, int timeoutMs) {}

    private static final int CHUNK_BYTES = 64 * 1024;

    private final Request request;
    private volatile HttpURLConnection http;

    UrlConnection(long record, Request request) {
        super(record);
        this.request = request;
    }

    @Override
    void transfer() throws IOException, InterruptedException {
        http = open();
        if (Thread.interrupted())
            throw new InterruptedException();
        sendBody();
        int status = http.getResponseCode();
        if (status < 0)
            throw new IOException("not an HTTP response");
        reportResponse(status, http.getContentLengthLong(), responseHeaders());
        receiveBody(status);
    }

    @Override
    void abort() {
        if (http != null)
            http.disconnect();
    }

    private HttpURLConnection open() throws IOException {
        URL url = new URL(request.url);
        // Hosts come from the server, which must not be able to name a local file.
        if (!url.getProtocol().matches("https?"))
            throw new MalformedURLException(request.url);
        HttpURLConnection connection = (HttpURLConnection) url.openConnection();
        connection.setRequestMethod(request.method);
        connection.setConnectTimeout(request.timeoutMs);
        connection.setReadTimeout(request.timeoutMs);
        connection.setUseCaches(false);
        request.headers.forEach(connection::setRequestProperty);
        return connection;
    }

    private void sendBody() throws IOException, InterruptedException {
        if (request.body == null) {
            streamBody();
        } else if (request.method.equals("POST")) {
            http.setDoOutput(true);
            try (OutputStream out = http.getOutputStream()) {
                out.write(request.body);
            }
        }
    }

    private void streamBody() throws IOException, InterruptedException {
        http.setDoOutput(true);
        http.setChunkedStreamingMode(0);
        OutputStream out = http.getOutputStream();
        for (byte[] piece = takeBodyPiece(); piece != null; piece = takeBodyPiece()) {
            out.write(piece);
            out.flush();
        }
        // Not closed after a failure: that would tell the server that half a body is whole.
        out.close();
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
