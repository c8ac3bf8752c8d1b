package service;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import phone.Clock;

/**
 * A loopback server that sends every reply a byte at a time, its head too, as a congested link might: no read of a
 * client waits long, and yet the head takes minutes. The bytes go as the phone's clock goes, a byte each period of
 * {@link Clock#elapsed} from the request's arrival, so that a test that moves the clock knows how much has gone
 * however busy the machine is. The JDK's server sends a head in one piece, so this one speaks HTTP itself, and only as
 * far as that needs.
 */
public final class SlowHeadServer implements AutoCloseable {
    private static final byte[] REPLY =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok".getBytes(
                    StandardCharsets.US_ASCII);

    private final ServerSocket listening;
    private final long periodNanos;
    private final AtomicInteger connections = new AtomicInteger();
    private final AtomicInteger open = new AtomicInteger();
    private final AtomicInteger bytesSent = new AtomicInteger();

    /** @param millisPerByte of the phone's clock */
    public SlowHeadServer(long millisPerByte) throws IOException {
        listening = new ServerSocket(0, 50, InetAddress.getLoopbackAddress());
        periodNanos = TimeUnit.MILLISECONDS.toNanos(millisPerByte);
        RawHttp.serveEach(listening, "slow head server", this::answer);
    }

    public String url() {
        return "http://127.0.0.1:" + listening.getLocalPort() + "/slow";
    }

    /** Those whose request has come whole, and whose reply has begun to count its time. */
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

    /** While the reply waits for the clock, another thread reads on, and so sees at once when the client closes. */
    private void answer(Socket client) {
        open.incrementAndGet();
        try (client) {
            InputStream in = client.getInputStream();
            RawHttp.readHead(in);
            long arrived = Clock.elapsed();
            connections.incrementAndGet();
            Thread sender = RawHttp.daemon("slow head bytes", () -> send(client, arrived));
            while (in.read() >= 0) {
            }
            sender.interrupt();
        } catch (IOException gone) {
            // The client has closed the connection.
        } finally {
            open.decrementAndGet();
        }
    }

    private void send(Socket client, long arrived) {
        try {
            OutputStream out = client.getOutputStream();
            for (int i = 0; i < REPLY.length; i++) {
                Clock.awaitElapsed(arrived + (i + 1) * periodNanos);
                out.write(REPLY[i]);
                out.flush();
                bytesSent.incrementAndGet();
            }
        } catch (IOException | InterruptedException gone) {
            // The client has closed the connection.
        }
    }
}
