package service;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.GeneralSecurityException;
import java.security.KeyStore;
import java.security.SecureRandom;
import java.security.cert.Certificate;
import java.util.Arrays;
import java.util.HexFormat;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import javax.net.ssl.HostnameVerifier;
import javax.net.ssl.HttpsURLConnection;
import javax.net.ssl.KeyManagerFactory;
import javax.net.ssl.SSLContext;
import javax.net.ssl.SSLSocket;
import javax.net.ssl.TrustManagerFactory;
import phone.Clock;

/**
 * A loopback HTTPS server with a certificate of its own, made for the run, that answers each request with a short
 * reply or misbehaves as it is told. {@link #trustInThisVm} makes the JVM's default TLS socket factory trust its
 * certificates, as an application that pins its server's would.
 */
public final class TlsServer implements AutoCloseable {
    public enum Behaviour {
        /** Reads the request, its body by its length, and answers 200 with "ok". */
        ANSWER,
        /** Reads the request's head and nothing more, and holds the connection open. */
        STOP_READING,
        /** Reads the request's head, sends the reply's head and the start of its body, and sends nothing more. */
        STALL_IN_BODY,
        /**
           Takes the client's hello, begins a record of 16 KiB and sends a byte of it each period of the phone's clock.
         */
        TRICKLE_HANDSHAKE,
        /** Takes the connection and all that the client sends, and sends nothing. */
        SILENT_HANDSHAKE,
    }

    /** The name that the certificate of a server of the wrong host holds. */
    public static final String OTHER_HOST = "elsewhere.invalid";

    private static final String RIGHT = "right";
    private static final String WRONG = "wrong";
    private static final int TLS_RECORD_HEADER_BYTES = 5;
    private static final byte[] TRICKLED_RECORD_HEADER = {0x16, 0x03, 0x03, 0x40, 0x00};
    private static final byte[] REPLY =
            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok".getBytes(StandardCharsets.US_ASCII);
    private static final byte[] START_OF_REPLY =
            "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc".getBytes(StandardCharsets.US_ASCII);

    private static final HostnameVerifier JVM_VERIFIER = HttpsURLConnection.getDefaultHostnameVerifier();

    private static KeyStore keys;
    private static char[] password;

    private final ServerSocket listening;
    private final Behaviour behaviour;
    private final SSLContext context;
    private final long periodNanos;
    private final AtomicInteger connections = new AtomicInteger();
    private final AtomicInteger open = new AtomicInteger();
    private final AtomicInteger bytesSent = new AtomicInteger();
    private final AtomicInteger bytesReceived = new AtomicInteger();
    private final AtomicInteger handshakesEnded = new AtomicInteger();
    private final AtomicInteger handshakesRefused = new AtomicInteger();
    private final List<String> heads = new CopyOnWriteArrayList<>();
    private final CountDownLatch closed = new CountDownLatch(1);

    /**
     * @param rightHost whether the certificate names 127.0.0.1, or only {@link #OTHER_HOST}
     * @param millisPerByte of the phone's clock, for {@link Behaviour#TRICKLE_HANDSHAKE}
     */
    public TlsServer(String behaviour, boolean rightHost, long millisPerByte)
            throws IOException, GeneralSecurityException, InterruptedException {
        this.behaviour = Behaviour.valueOf(behaviour);
        context = serverContext(rightHost ? RIGHT : WRONG);
        periodNanos = TimeUnit.MILLISECONDS.toNanos(millisPerByte);
        listening = new ServerSocket(0, 50, InetAddress.getLoopbackAddress());
        RawHttp.serveEach(listening, "tls server", this::serve);
    }

    public String url() {
        return "https://127.0.0.1:" + listening.getLocalPort() + "/tls";
    }

    public int port() {
        return listening.getLocalPort();
    }

    /** Those that have been taken. */
    public int connections() {
        return connections.get();
    }

    /** Those whose client has not closed them yet. */
    public int openConnections() {
        return open.get();
    }

    /** Of the client's, by a server whose handshake is silent. */
    public int bytesReceived() {
        return bytesReceived.get();
    }

    /** Of the trickled record, its header among them. */
    public int bytesSent() {
        return bytesSent.get();
    }

    /** Of the connections of a server that answers, those whose handshake has ended, refused or not. */
    public int handshakesEnded() {
        return handshakesEnded.get();
    }

    /**
     * Of those, the handshakes that the client ended before they were complete, as one that refuses the server does.
     */
    public int handshakesRefused() {
        return handshakesRefused.get();
    }

    /** The heads of the requests that came, each ending in its blank line. */
    public List<String> heads() {
        return List.copyOf(heads);
    }

    @Override
    public void close() throws IOException {
        closed.countDown();
        listening.close();
    }

    /** Makes the JVM's default TLS socket factory trust the certificates of these servers, and only them. */
    public static synchronized void trustInThisVm() throws IOException, GeneralSecurityException, InterruptedException {
        KeyStore trusted = KeyStore.getInstance(KeyStore.getDefaultType());
        trusted.load(null, null);
        for (String alias : List.of(RIGHT, WRONG))
            trusted.setCertificateEntry(alias, keys().getCertificate(alias));
        TrustManagerFactory trust = TrustManagerFactory.getInstance(TrustManagerFactory.getDefaultAlgorithm());
        trust.init(trusted);
        SSLContext client = SSLContext.getInstance("TLS");
        client.init(null, trust.getTrustManagers(), null);
        HttpsURLConnection.setDefaultSSLSocketFactory(client.getSocketFactory());
    }

    /**
     * Sets the JVM's default host-name verifier: "DEFAULT" the JDK's own, which the handshake's check stands for;
     * "ACCEPT" or "REFUSE" one that says so of every certificate that it is asked about.
     */
    public static void useVerifier(String kind) {
        boolean says = kind.equals("ACCEPT");
        HostnameVerifier verifier = kind.equals("DEFAULT") ? JVM_VERIFIER : (host, session) -> says;
        HttpsURLConnection.setDefaultHostnameVerifier(verifier);
    }

    /** Of this VM's threads of that name, those that are in the application's code rather than waiting for work. */
    public static int threadsAtWork(String name) {
        return (int) Thread.getAllStackTraces()
                .entrySet()
                .stream()
                .filter(thread -> thread.getKey().getName().equals(name))
                .filter(thread
                        -> Arrays.stream(thread.getValue())
                                   .anyMatch(frame -> frame.getClassName().startsWith("vorlat.")))
                .count();
    }

    /**
     * Whether the JDK's own client, with the JVM's defaults, gets the server's reply: the answer that ours must give.
     */
    public boolean jdkClientIsAnswered() {
        try {
            HttpURLConnection connection = (HttpURLConnection) new URL(url()).openConnection();
            connection.setConnectTimeout(5000);
            connection.setReadTimeout(5000);
            try (InputStream in = connection.getInputStream()) {
                return connection.getResponseCode() == 200 && in.readAllBytes().length == 2;
            } finally {
                connection.disconnect();
            }
        } catch (IOException refused) {
            return false;
        }
    }

    private static synchronized KeyStore keys() throws IOException, GeneralSecurityException, InterruptedException {
        if (keys != null)
            return keys;
        Path folder = Files.createTempDirectory("tls-server");
        Path file = folder.resolve("keys.p12");
        byte[] secret = new byte[16];
        new SecureRandom().nextBytes(secret);
        password = HexFormat.of().formatHex(secret).toCharArray();
        makeKey(file, RIGHT, "ip:127.0.0.1");
        makeKey(file, WRONG, "dns:" + OTHER_HOST);
        KeyStore made = KeyStore.getInstance("PKCS12");
        try (InputStream in = Files.newInputStream(file)) {
            made.load(in, password);
        }
        Files.delete(file);
        Files.delete(folder);
        keys = made;
        return keys;
    }

    private static void makeKey(Path file, String alias, String subjectName) throws IOException, InterruptedException {
        Path keytool = Path.of(System.getProperty("java.home"), "bin", "keytool");
        ProcessBuilder made = new ProcessBuilder(keytool.toString(), "-genkeypair", "-alias", alias, "-keyalg", "EC",
                "-groupname", "secp256r1", "-dname", "CN=" + alias, "-ext", "SAN=" + subjectName, "-validity", "2",
                "-storetype", "PKCS12", "-keystore", file.toString(), "-storepass:env", "STORE_PASSWORD")
                                      .redirectErrorStream(true)
                                      .redirectOutput(ProcessBuilder.Redirect.DISCARD);
        made.environment().put("STORE_PASSWORD", new String(password));
        Process running = made.start();
        if (running.waitFor() != 0)
            throw new IOException("keytool could not make the key " + alias);
    }

    private static SSLContext serverContext(String alias)
            throws IOException, GeneralSecurityException, InterruptedException {
        KeyStore one = KeyStore.getInstance("PKCS12");
        one.load(null, null);
        one.setKeyEntry(
                alias, keys().getKey(alias, password), password, new Certificate[] {keys().getCertificate(alias)});
        KeyManagerFactory factory = KeyManagerFactory.getInstance(KeyManagerFactory.getDefaultAlgorithm());
        factory.init(one, password);
        SSLContext context = SSLContext.getInstance("TLS");
        context.init(factory.getKeyManagers(), null, null);
        return context;
    }

    private void serve(Socket client) {
        connections.incrementAndGet();
        open.incrementAndGet();
        try (client) {
            if (behaviour == Behaviour.TRICKLE_HANDSHAKE)
                trickle(client);
            else if (behaviour == Behaviour.SILENT_HANDSHAKE)
                takeWithoutAnswer(client);
            else
                serveTls(client);
        } catch (IOException | InterruptedException gone) {
            // The client has closed the connection.
        } finally {
            open.decrementAndGet();
        }
    }

    private void serveTls(Socket client) throws IOException, InterruptedException {
        SSLSocket secured = (SSLSocket) context.getSocketFactory().createSocket(client, null, true);
        secured.setUseClientMode(false);
        try {
            secured.startHandshake();
        } catch (IOException refused) {
            handshakesRefused.incrementAndGet();
            throw refused;
        } finally {
            handshakesEnded.incrementAndGet();
        }
        InputStream in = secured.getInputStream();
        String head = RawHttp.readHead(in);
        if (head.isEmpty())
            return;
        heads.add(head);
        if (behaviour == Behaviour.STOP_READING) {
            // Holds the connection until the server closes; the client's bytes pile up unread.
            closed.await();
            return;
        }
        in.readNBytes(contentLength(head));
        OutputStream out = secured.getOutputStream();
        // A stall in the body sends only the start of the reply.
        if (behaviour == Behaviour.STALL_IN_BODY)
            out.write(START_OF_REPLY);
        else
            out.write(REPLY);
        out.flush();
        readToTheEnd(in);
    }

    /** While a thread sends the record's bytes as the clock goes, this one reads on, to see the client close. */
    private void trickle(Socket client) throws IOException {
        InputStream in = client.getInputStream();
        byte[] header = in.readNBytes(TLS_RECORD_HEADER_BYTES);
        in.readNBytes(((header[3] & 0xff) << 8) | (header[4] & 0xff));
        long began = Clock.elapsed();
        Thread sender = RawHttp.daemon("tls server trickle", () -> {
            try {
                OutputStream out = client.getOutputStream();
                out.write(TRICKLED_RECORD_HEADER);
                out.flush();
                bytesSent.addAndGet(TRICKLED_RECORD_HEADER.length);
                for (int i = 1;; i++) {
                    Clock.awaitElapsed(began + i * periodNanos);
                    out.write(0);
                    out.flush();
                    bytesSent.incrementAndGet();
                }
            } catch (IOException | InterruptedException gone) {
                // The client has closed the connection.
            }
        });
        readToTheEnd(in);
        sender.interrupt();
    }

    /** Reads what the client sends and never answers it: a handshake that never completes. */
    private void takeWithoutAnswer(Socket client) throws IOException {
        InputStream in = client.getInputStream();
        while (in.read() >= 0)
            bytesReceived.incrementAndGet();
    }

    private static void readToTheEnd(InputStream in) throws IOException {
        while (in.read() >= 0) {
        }
    }

    private static int contentLength(String head) {
        for (String line : head.split("\r\n"))
            if (line.toLowerCase(Locale.ROOT).startsWith("content-length:"))
                return Integer.parseInt(line.substring(line.indexOf(':') + 1).trim());
        return 0;
    }
}
