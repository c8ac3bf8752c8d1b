package vorlat.core;

import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.Closeable;
import java.io.EOFException;
import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.net.ProtocolException;
import java.net.Socket;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.net.ssl.SSLParameters;
import javax.net.ssl.SSLSocket;
import javax.net.ssl.SSLSocketFactory;

/**
 * A request with a body, and its reply, on a connection of its own that is closed after them. The JDK's client lets
 * the system take megabytes of a body at once into the socket's buffers, after which nothing tells a server that reads
 * slowly from one that reads nothing, and the window for the reply's head runs out while the server still reads. Here
 * the send buffer is kept small, so that a write goes through only as the server takes what came before it, and before
 * the body's last byte it is made the least that the system allows: the last write ends only once all but what the
 * server's own system holds has left. A window then sees an upload move as the server reads it. Worker thread only,
 * but for {@link #close}.
 */
final class SocketExchange implements Closeable {
    /** Enough for a quick line, and few system calls for a large body; the system doubles it for its own use. */
    private static final int SEND_BUFFER_BYTES = 64 * 1024;

    /** The system raises it to the least that it allows. */
    private static final int LEAST_SEND_BUFFER_BYTES = 1;

    /** For a streamed body's chunk, each of which is a piece and its frame, so that a piece is one write. */
    private static final int CHUNK_FRAME_BYTES = 32;

    /** Of the reply's status line and headers together, which a server cannot make the phone hold without end. */
    private static final int MOST_HEAD_BYTES = 64 * 1024;

    private static final Pattern STATUS_LINE = Pattern.compile("HTTP/1\\.[01] (\\d{3})(?: .*)?");

    /** Those that the exchange sets itself, as the JDK's client does; the engine's own are left out. */
    private static final Set<String> OWN_HEADERS = Set.of("host", "content-length", "transfer-encoding", "connection");

    private static final byte[] CRLF = {'\r', '\n'};

    private final Socket plain;
    private final Socket socket;
    private InputStream in;
    private final Map<String, String> headers = new LinkedHashMap<>();
    private long contentLength = -1;
    private boolean chunked;

    SocketExchange(URL url, int timeoutMs) throws IOException {
        String host = url.getHost();
        int port = url.getPort() < 0 ? url.getDefaultPort() : url.getPort();
        plain = new Socket();
        try {
            plain.setSendBufferSize(SEND_BUFFER_BYTES);
            plain.connect(new InetSocketAddress(host, port), timeoutMs);
            plain.setSoTimeout(timeoutMs);
            plain.setTcpNoDelay(true);
            socket = url.getProtocol().equals("https") ? secured(plain, host, port) : plain;
        } catch (IOException | RuntimeException failure) {
            plain.close();
            throw failure;
        }
    }

    /** Checks the server's name against its certificate, as the JDK's client does. */
    private static Socket secured(Socket plain, String host, int port) throws IOException {
        SSLSocket secured =
                (SSLSocket) ((SSLSocketFactory) SSLSocketFactory.getDefault()).createSocket(plain, host, port, true);
        SSLParameters parameters = secured.getSSLParameters();
        parameters.setEndpointIdentificationAlgorithm("HTTPS");
        secured.setSSLParameters(parameters);
        secured.startHandshake();
        return secured;
    }

    /**
     * Sends the request's head, and returns where its body goes: in pieces that each go with a flush, and complete
     * once the stream is closed. @param length -1 for a body streamed in chunks
     */
    OutputStream sendHead(URL url, String method, Map<String, String> requestHeaders, long length) throws IOException {
        StringBuilder head =
                new StringBuilder(method).append(' ').append(url.getFile().isEmpty() ? "/" : url.getFile());
        head.append(" HTTP/1.1\r\nHost: ").append(url.getHost());
        if (url.getPort() >= 0 && url.getPort() != url.getDefaultPort())
            head.append(':').append(url.getPort());
        head.append("\r\n");
        boolean typed = false;
        for (Map.Entry<String, String> header : requestHeaders.entrySet()) {
            String name = header.getKey().toLowerCase(Locale.ROOT);
            checkHeader(header.getKey(), header.getValue());
            if (OWN_HEADERS.contains(name))
                continue;
            typed |= name.equals("content-type");
            head.append(header.getKey()).append(": ").append(header.getValue()).append("\r\n");
        }
        // What the JDK's client sends for a form that names no type.
        if (!typed)
            head.append("Content-Type: application/x-www-form-urlencoded\r\n");
        head.append(length < 0 ? "Transfer-Encoding: chunked" : "Content-Length: " + length);
        head.append("\r\nConnection: close\r\n\r\n");
        OutputStream out = socket.getOutputStream();
        out.write(head.toString().getBytes(StandardCharsets.UTF_8));
        out.flush();
        return length < 0 ? new ChunkedBody(out) : new FixedBody(out, length);
    }

    /** A line break in a header would let its value write headers of its own. */
    private static void checkHeader(String name, String value) {
        if ((name + value).chars().anyMatch(c -> c == '\r' || c == '\n') || name.isEmpty() || name.contains(":"))
            throw new IllegalArgumentException("not a header: " + name);
    }

    /** Reads the reply's status line and headers; a 1xx reply before it is passed over. */
    int readHead() throws IOException {
        in = new BufferedInputStream(socket.getInputStream());
        for (;;) {
            int[] left = {MOST_HEAD_BYTES};
            Matcher status = STATUS_LINE.matcher(readLine(left));
            if (!status.matches())
                throw new ProtocolException("not an HTTP response");
            headers.clear();
            for (String line = readLine(left); !line.isEmpty(); line = readLine(left)) {
                int colon = line.indexOf(':');
                if (colon <= 0)
                    throw new ProtocolException("not a header: " + line);
                headers.put(line.substring(0, colon).trim(), line.substring(colon + 1).trim());
            }
            int code = Integer.parseInt(status.group(1));
            if (code / 100 != 1) {
                readFraming(code);
                return code;
            }
        }
    }

    private void readFraming(int status) throws ProtocolException {
        chunked = "chunked".equalsIgnoreCase(header("Transfer-Encoding"));
        String length = header("Content-Length");
        try {
            contentLength = chunked || length == null ? -1 : Long.parseLong(length);
        } catch (NumberFormatException notANumber) {
            throw new ProtocolException("not a length: " + length);
        }
        if (status == 204 || status == 304)
            contentLength = 0;
        if (contentLength < -1)
            throw new ProtocolException("not a length: " + length);
    }

    /** The value of the header of that name in any case, or null. */
    String header(String name) {
        return headers.entrySet()
                .stream()
                .filter(header -> header.getKey().equalsIgnoreCase(name))
                .map(Map.Entry::getValue)
                .reduce((first, last) -> last)
                .orElse(null);
    }

    /** In the order in which they came; of a name given twice, the last. */
    Map<String, String> headers() {
        return headers;
    }

    /** -1 when the reply announces none. */
    long contentLength() {
        return contentLength;
    }

    /** The reply's body, its chunks joined; it ends where the server ends it. */
    InputStream body() {
        if (contentLength == 0)
            return InputStream.nullInputStream();
        return chunked ? new ChunkedReply() : in;
    }

    /** Also from another thread, which ends a read or a write under way. */
    @Override
    public void close() throws IOException {
        socket.close();
        plain.close();
    }

    private String readLine(int[] left) throws IOException {
        StringBuilder line = new StringBuilder();
        for (int next; (next = in.read()) != '\n';) {
            if (next < 0)
                throw new EOFException("the reply's head was cut short");
            if (--left[0] < 0)
                throw new ProtocolException("the reply's head is too long");
            line.append((char) next);
        }
        int end = line.length() > 0 && line.charAt(line.length() - 1) == '\r' ? line.length() - 1 : line.length();
        return line.substring(0, end);
    }

    /** Before the last bytes, so that the write that takes them goes through only once the rest has gone. */
    private void drainBeforeLastWrite() throws IOException {
        plain.setSendBufferSize(LEAST_SEND_BUFFER_BYTES);
    }

    private final class FixedBody extends FilterOutputStream {
        private long left;

        FixedBody(OutputStream out, long length) {
            super(out);
            left = length;
        }

        @Override
        public void write(byte[] bytes, int offset, int length) throws IOException {
            if (length > left)
                throw new ProtocolException("more than the body's length");
            if (length == left && length > 0) {
                out.write(bytes, offset, length - 1);
                drainBeforeLastWrite();
                out.write(bytes, offset + length - 1, 1);
            } else {
                out.write(bytes, offset, length);
            }
            left -= length;
        }

        @Override
        public void close() throws IOException {
            if (left != 0)
                throw new ProtocolException("less than the body's length");
            out.flush();
        }
    }

    private final class ChunkedBody extends FilterOutputStream {
        ChunkedBody(OutputStream socketOut) {
            super(new BufferedOutputStream(
                    socketOut, AbstractSyncConnection.MOST_WRITE_PIECE_BYTES + CHUNK_FRAME_BYTES));
        }

        @Override
        public void write(byte[] bytes, int offset, int length) throws IOException {
            if (length == 0)
                return;
            out.write(Integer.toHexString(length).getBytes(StandardCharsets.US_ASCII));
            out.write(CRLF);
            out.write(bytes, offset, length);
            out.write(CRLF);
        }

        @Override
        public void close() throws IOException {
            out.flush();
            drainBeforeLastWrite();
            out.write("0\r\n\r\n".getBytes(StandardCharsets.US_ASCII));
            out.flush();
        }
    }

    private final class ChunkedReply extends InputStream {
        private long leftInChunk;
        private boolean ended;

        @Override
        public int read() throws IOException {
            byte[] one = new byte[1];
            return read(one, 0, 1) < 0 ? -1 : one[0] & 0xff;
        }

        @Override
        public int read(byte[] buffer, int offset, int length) throws IOException {
            if (ended)
                return -1;
            if (leftInChunk == 0 && !nextChunk())
                return -1;
            int read = in.read(buffer, offset, (int) Math.min(length, leftInChunk));
            if (read < 0)
                throw new EOFException("the body was cut short");
            leftInChunk -= read;
            if (leftInChunk == 0)
                expectLineEnd();
            return read;
        }

        /** False after the last chunk, whose trailers are passed over. */
        private boolean nextChunk() throws IOException {
            int[] left = {MOST_HEAD_BYTES};
            String size = readLine(left);
            int extension = size.indexOf(';');
            try {
                leftInChunk = Long.parseLong((extension < 0 ? size : size.substring(0, extension)).trim(), 16);
            } catch (NumberFormatException notANumber) {
                throw new ProtocolException("not a chunk's size: " + size);
            }
            if (leftInChunk < 0)
                throw new ProtocolException("not a chunk's size: " + size);
            if (leftInChunk > 0)
                return true;
            while (!readLine(left).isEmpty()) {
            }
            ended = true;
            return false;
        }

        private void expectLineEnd() throws IOException {
            if (!readLine(new int[] {CRLF.length}).isEmpty())
                throw new ProtocolException("a chunk longer than its size");
        }
    }
}
