package vorlat.core;

import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.Closeable;
import java.io.EOFException;
import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.MalformedURLException;
import java.net.ProtocolException;
import java.net.Proxy;
import java.net.ProxySelector;
import java.net.Socket;
import java.net.SocketException;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.security.cert.CertificateParsingException;
import java.security.cert.X509Certificate;
import java.util.Collection;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.CancellationException;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.naming.InvalidNameException;
import javax.naming.ldap.LdapName;
import javax.naming.ldap.Rdn;
import javax.net.ssl.HostnameVerifier;
import javax.net.ssl.HttpsURLConnection;
import javax.net.ssl.SSLParameters;
import javax.net.ssl.SSLPeerUnverifiedException;
import javax.net.ssl.SSLSession;
import javax.net.ssl.SSLSocket;

/**
 * One request and its reply, on a connection of its own that is closed after them. It stands in for the JDK's client
 * and keeps that client's duties: the JVM's proxy ({@link ProxySelector}, with a tunnel for https), its TLS defaults
 * ({@link HttpsURLConnection}'s socket factory and host-name verifier), a request line and headers free of control
 * characters, and a read timeout. Beyond them, each step of opening the connection (the name's lookup, the connect,
 * the handshake) goes within the window that the caller gives it, and {@link #close} reaches every one of them.
 *
 * <p>The JDK's client lets the system take megabytes of a body at once into the socket's buffers, after which nothing
 * tells a server that reads slowly from one that reads nothing, and the window for the reply's head runs out while the
 * server still reads. Here the send buffer is kept small, so that a write goes through only as the server takes what
 * came before it, and before the body's last byte it is made the least that the system allows: the last write ends
 * only once all but what the server's own system holds has left. A window then sees an upload move as the server reads
 * it. Worker thread only, but for {@link #close}.
 */
final class SocketExchange implements Closeable {
    /** For {@link #sendHead}: a body streamed in chunks, and none at all. */
    static final long STREAMED = -1;
    static final long NO_BODY = -2;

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

    /** The JDK's client checks the certificate's names itself only for this verifier, its default. */
    private static final String BUILT_IN_VERIFIER = "javax.net.ssl.HttpsURLConnection.DefaultHostnameVerifier";

    private static final int SUBJECT_DNS_NAME = 2;
    private static final int SUBJECT_IP_ADDRESS = 7;

    private static final byte[] CRLF = {'\r', '\n'};

    /** A lookup that is given up cannot be stopped, but no exchange waits for it. */
    private static final ExecutorService LOOKUPS = Executors.newCachedThreadPool(body -> {
        Thread thread = new Thread(body, "http lookup");
        thread.setDaemon(true);
        return thread;
    });

    private final URL url;
    private final String host;
    private final int port;
    private final int timeoutMs;
    private volatile boolean closed;
    private volatile Socket plain;
    private volatile Socket socket;
    private volatile Future<InetAddress> lookup;
    /** Through a proxy that speaks HTTP, a request for http names its whole URL. */
    private boolean absoluteTarget;
    private InputStream in;
    private final Map<String, String> headers = new LinkedHashMap<>();
    private long contentLength = -1;
    /** Whether the head gave two Content-Length headers of different values, of which neither can be believed. */
    private boolean lengthsDiffer;
    private boolean chunked;

    /** Opens nothing yet. Refuses a URL whose host or target would write more than the request line. */
    SocketExchange(URL url, int timeoutMs) throws MalformedURLException {
        this.url = url;
        this.timeoutMs = timeoutMs;
        host = url.getHost();
        port = url.getPort() < 0 ? url.getDefaultPort() : url.getPort();
        checkInRequestLine(host);
        checkInRequestLine(target());
    }

    /** Where a step of opening the connection goes, so that it ends within its window. */
    @FunctionalInterface
    interface Window {
        void within(AbstractSyncConnection.Step step) throws IOException;
    }

    /**
     * Connects, through the proxy that the JVM's selector names for the URL, or the next one when the last cannot be
     * reached, as the JDK's client does; then secures an https connection.
     */
    void open(Window window) throws IOException {
        // A selector goes by the scheme and the host; a URI of the whole URL would refuse some that servers take.
        URI uri;
        try {
            uri = new URI(url.getProtocol(), null, host, port, "/", null, null);
        } catch (URISyntaxException notAUri) {
            throw new MalformedURLException(url.toString());
        }
        ProxySelector selector = ProxySelector.getDefault();
        List<Proxy> proxies = selector == null ? List.of() : selector.select(uri);
        IOException failure = null;
        for (Proxy proxy : proxies.isEmpty() ? List.of(Proxy.NO_PROXY) : proxies) {
            try {
                connect(proxy, window);
                failure = null;
                break;
            } catch (IOException unreachable) {
                failure = unreachable;
                closeQuietly(plain);
                if (closed)
                    throw unreachable;
                if (selector != null && proxy.type() != Proxy.Type.DIRECT)
                    selector.connectFailed(uri, proxy.address(), unreachable);
            }
        }
        if (failure != null)
            throw failure;
        boolean viaHttpProxy = absoluteTarget;
        if (url.getProtocol().equals("https")) {
            absoluteTarget = false;
            if (viaHttpProxy)
                window.within(this::tunnel);
            window.within(this::secure);
        }
    }

    private void connect(Proxy proxy, Window window) throws IOException {
        // A socks proxy is given the name, which it looks up itself.
        boolean socks = proxy.type() == Proxy.Type.SOCKS;
        InetSocketAddress server = InetSocketAddress.createUnresolved(host, port);
        InetSocketAddress[] endpoint = {
                proxy.type() == Proxy.Type.DIRECT || socks ? server : (InetSocketAddress) proxy.address()};
        if (!socks)
            window.within(() -> endpoint[0] = lookUp(endpoint[0]));
        Socket connecting = socks ? new Socket(proxy) : new Socket();
        take(connecting);
        connecting.setSendBufferSize(SEND_BUFFER_BYTES);
        window.within(() -> connecting.connect(endpoint[0], timeoutMs));
        connecting.setSoTimeout(timeoutMs);
        connecting.setTcpNoDelay(true);
        absoluteTarget = proxy.type() == Proxy.Type.HTTP;
    }

    /** Holds the socket where {@link #close} finds it; one that comes after the close is closed at once. */
    private void take(Socket opened) throws IOException {
        plain = opened;
        socket = opened;
        if (closed) {
            opened.close();
            throw new SocketException("the exchange was given up");
        }
    }

    private InetSocketAddress lookUp(InetSocketAddress address) throws IOException {
        if (!address.isUnresolved())
            return address;
        Future<InetAddress> pending = LOOKUPS.submit(() -> InetAddress.getByName(address.getHostString()));
        lookup = pending;
        if (closed)
            pending.cancel(true);
        try {
            return new InetSocketAddress(pending.get(), address.getPort());
        } catch (ExecutionException failed) {
            throw failed.getCause() instanceof IOException cause ? cause : new IOException(failed.getCause());
        } catch (CancellationException | InterruptedException givenUp) {
            throw new InterruptedIOException("the lookup of " + address.getHostString() + " was given up");
        } finally {
            lookup = null;
        }
    }

    /** Asks a proxy that speaks HTTP for a tunnel to the server, through which the handshake then goes. */
    private void tunnel() throws IOException {
        String authority = host + ':' + port;
        OutputStream out = plain.getOutputStream();
        out.write(("CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\n")
                          .getBytes(StandardCharsets.US_ASCII));
        out.flush();
        // Read a byte at a time, so that nothing that follows the proxy's reply is taken from the handshake.
        InputStream reply = plain.getInputStream();
        int[] left = {MOST_HEAD_BYTES};
        Matcher status = STATUS_LINE.matcher(readLine(reply, left));
        while (!readLine(reply, left).isEmpty()) {
        }
        if (!status.matches() || status.group(1).charAt(0) != '2')
            throw new ProtocolException("the proxy gave no tunnel to " + authority);
    }

    /**
     * With the JVM's default socket factory and host-name verifier. As the JDK's client does, the built-in verifier
     * leaves the certificate's names to the handshake; another is asked only when the certificate does not name the
     * host.
     */
    private void secure() throws IOException {
        HostnameVerifier verifier = HttpsURLConnection.getDefaultHostnameVerifier();
        SSLSocket secured =
                (SSLSocket) HttpsURLConnection.getDefaultSSLSocketFactory().createSocket(plain, host, port, true);
        socket = secured;
        SSLParameters parameters = secured.getSSLParameters();
        boolean checkedByHandshake = "HTTPS".equalsIgnoreCase(parameters.getEndpointIdentificationAlgorithm());
        if (!checkedByHandshake && BUILT_IN_VERIFIER.equalsIgnoreCase(verifier.getClass().getCanonicalName())) {
            parameters.setEndpointIdentificationAlgorithm("HTTPS");
            secured.setSSLParameters(parameters);
            checkedByHandshake = true;
        }
        secured.startHandshake();
        SSLSession session = secured.getSession();
        if (!checkedByHandshake && !namesHost(session) && !verifier.verify(host, session))
            throw new SSLPeerUnverifiedException("the certificate does not name " + host);
    }

    /** Whether the server's certificate names the host: by address for an address, else by name, one wildcard label. */
    private boolean namesHost(SSLSession session) throws IOException {
        if (!(session.getPeerCertificates()[0] instanceof X509Certificate certificate))
            return false;
        boolean address = host.startsWith("[") || host.matches("[0-9.]+");
        Collection<List<?>> names;
        try {
            names = certificate.getSubjectAlternativeNames();
        } catch (CertificateParsingException unreadable) {
            return false;
        }
        boolean anyDnsName = false;
        for (List<?> name : names == null ? List.<List<?>>of() : names) {
            int type = (Integer) name.get(0);
            String value = String.valueOf(name.get(1));
            anyDnsName |= type == SUBJECT_DNS_NAME;
            if (address && type == SUBJECT_IP_ADDRESS && sameAddress(value))
                return true;
            if (!address && type == SUBJECT_DNS_NAME && nameMatches(value))
                return true;
        }
        return !address && !anyDnsName && nameMatches(commonName(certificate));
    }

    private boolean sameAddress(String named) throws IOException {
        String literal = host.startsWith("[") ? host.substring(1, host.length() - 1) : host;
        return InetAddress.getByName(literal).equals(InetAddress.getByName(named));
    }

    private boolean nameMatches(String named) {
        if (named == null)
            return false;
        String name = named.toLowerCase(Locale.ROOT);
        String wanted = host.toLowerCase(Locale.ROOT);
        if (!name.startsWith("*."))
            return name.equals(wanted);
        int dot = wanted.indexOf('.');
        return dot > 0 && wanted.substring(dot).equals(name.substring(1));
    }

    private static String commonName(X509Certificate certificate) {
        try {
            for (Rdn part : new LdapName(certificate.getSubjectX500Principal().getName()).getRdns())
                if (part.getType().equalsIgnoreCase("CN"))
                    return String.valueOf(part.getValue());
        } catch (InvalidNameException unreadable) {
            // No name that could match.
        }
        return null;
    }

    private String target() {
        return url.getFile().isEmpty() ? "/" : url.getFile();
    }

    /** A space or a line break there would let the URL write request lines and headers of its own. */
    private static void checkInRequestLine(String part) throws MalformedURLException {
        if (part.isEmpty() || part.chars().anyMatch(c -> c <= ' ' || c == 0x7f))
            throw new MalformedURLException("not a part of a request line: " + part);
    }

    /**
     * Sends the request's head, and returns where its body goes: in pieces that each go with a flush, and complete
     * once the stream is closed. @param length {@link #STREAMED} for a body streamed in chunks, {@link #NO_BODY} for a
     * request without one, whose stream takes nothing
     */
    OutputStream sendHead(String method, Map<String, String> requestHeaders, long length) throws IOException {
        StringBuilder head = new StringBuilder(method).append(' ');
        if (absoluteTarget)
            head.append(url.getProtocol()).append("://").append(host).append(':').append(port);
        head.append(target()).append(" HTTP/1.1\r\nHost: ").append(host);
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
        if (!typed && length != NO_BODY)
            head.append("Content-Type: application/x-www-form-urlencoded\r\n");
        if (length != NO_BODY)
            head.append(length == STREAMED ? "Transfer-Encoding: chunked" : "Content-Length: " + length).append("\r\n");
        head.append("Connection: close\r\n\r\n");
        OutputStream out = socket.getOutputStream();
        out.write(head.toString().getBytes(StandardCharsets.UTF_8));
        out.flush();
        if (length == NO_BODY)
            return OutputStream.nullOutputStream();
        return length == STREAMED ? new ChunkedBody(out) : new FixedBody(out, length);
    }

    /** A line break in a header would let its value write headers of its own, and a name is a single word. */
    private static void checkHeader(String name, String value) {
        boolean nameIsAWord = !name.isEmpty() && name.chars().noneMatch(c -> c <= ' ' || c == 0x7f || c == ':');
        if (!nameIsAWord || value.chars().anyMatch(c -> (c < ' ' && c != '\t') || c == 0x7f))
            throw new IllegalArgumentException("not a header: " + name);
    }

    /** Reads the reply's status line and headers; a 1xx reply before it is passed over. */
    int readHead() throws IOException {
        in = new BufferedInputStream(socket.getInputStream());
        for (;;) {
            int[] left = {MOST_HEAD_BYTES};
            Matcher status = STATUS_LINE.matcher(readLine(in, left));
            if (!status.matches())
                throw new ProtocolException("not an HTTP response");
            headers.clear();
            lengthsDiffer = false;
            for (String line = readLine(in, left); !line.isEmpty(); line = readLine(in, left)) {
                int colon = line.indexOf(':');
                if (colon <= 0)
                    throw new ProtocolException("not a header: " + line);
                String name = line.substring(0, colon).trim();
                String value = line.substring(colon + 1).trim();
                String earlierLength = name.equalsIgnoreCase("Content-Length") ? header(name) : null;
                lengthsDiffer |= earlierLength != null && !earlierLength.equals(value);
                headers.put(name, value);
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
        // Either length may be the one that ends the body; a cache or a proxy may have believed the other.
        if (!chunked && lengthsDiffer)
            throw new ProtocolException("the reply gives two lengths for its body");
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

    /**
     * Also from another thread, which ends the step under way: a lookup is left behind, and a read, a write or a
     * handshake fails. The plain socket goes first: a write stuck in TLS holds the lock of its record, for which the
     * TLS socket's own close would wait as long as the write.
     */
    @Override
    public void close() {
        closed = true;
        Future<InetAddress> pending = lookup;
        if (pending != null)
            pending.cancel(true);
        closeQuietly(plain);
        closeQuietly(socket);
    }

    private static void closeQuietly(Socket opened) {
        if (opened == null)
            return;
        try {
            opened.close();
        } catch (IOException alreadyGone) {
            // Nothing is left to end.
        }
    }

    private static String readLine(InputStream in, int[] left) throws IOException {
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
            String size = readLine(in, left);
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
            while (!readLine(in, left).isEmpty()) {
            }
            ended = true;
            return false;
        }

        private void expectLineEnd() throws IOException {
            if (!readLine(in, new int[] {CRLF.length}).isEmpty())
                throw new ProtocolException("a chunk longer than its size");
        }
    }
}
