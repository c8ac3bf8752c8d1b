package service;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * A loopback server that sends every reply a byte at a time, its head too, as a congested link might: no read of a
 * client waits long, and yet the head takes minutes. The JDK's server sends a head in one piece, so this one speaks
 * HTTP itself, and only as far as that needs.
 */
public final class SlowHeadServer implements AutoCloseable {
    private static final byte[] REPLY =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok".getBytes(
                    StandardCharsets.US_ASCII);

    private final ServerSocket listening;
    private final Duration perByte;
    private final AtomicInteger connections = new AtomicInteger();
    private final AtomicInteger open = new AtomicInteger();
    private final AtomicInteger bytesSent = new AtomicInteger();

    public SlowHeadServer(long millisPerByte) throws IOException {
        listening = new ServerSocket(0, 50, InetAddress.getLoopbackAddress());
        perByte = Duration.ofMillis(millisPerByte);
        Thread acceptor = new Thread(this::accept, "slow head server");
        acceptor.setDaemon(true);
        acceptor.start();
    }

    public String url() {
        return "http://127.0.0.1:" + listening.getLocalPort() + "/slow";
    }

    /** Accepted so far. */
    public int connections() {
        return connections.get();
    }

    /** Those whose client has not closed them yet. */
    public int openConnections() {
        return open.get();
    }

    public int bytesSent() {
        return bytesSent.get();
    }

    @Override
    public void close() throws IOException {
        listening.close();
    }

    private void accept() {
        while (!listening.isClosed()) {
            try {
                Socket client = listening.accept();
                connections.incrementAndGet();
                open.incrementAndGet();
                Thread sender = new Thread(() -> answer(client), "slow head reply");
                sender.setDaemon(true);
                sender.start();
            } catch (IOException closed) {
                return;
            }
        }
    }

    private void answer(Socket client) {
        try (client) {
            skipRequestHead(client.getInputStream());
            OutputStream out = client.getOutputStream();
            for (byte b : REPLY) {
                Thread.sleep(perByte.toMillis());
                out.write(b);
                out.flush();
                bytesSent.incrementAndGet();
            }
            // Until the client closes, which a read sees as the end.
            while (client.getInputStream().read() >= 0) {
            }
        } catch (IOException | InterruptedException gone) {
            // The client has closed the connection.
        } finally {
            open.decrementAndGet();
        }
    }

    private static void skipRequestHead(InputStream in) throws IOException {
        for (int matched = 0, next; matched < 4 && (next = in.read()) >= 0;)
            matched = next == "\r\n\r\n".charAt(matched) ? matched + 1 : (next == '\r' ? 1 : 0);
    }
}
