package service;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.function.Consumer;

/** What the loopback servers that speak HTTP themselves share. */
final class RawHttp {
    private RawHttp() {}

    /** The request's head up to its blank line, which it ends in; less when the client closes before. */
    static String readHead(InputStream in) throws IOException {
        ByteArrayOutputStream head = new ByteArrayOutputStream();
        for (int matched = 0, next; matched < 4 && (next = in.read()) >= 0;) {
            head.write(next);
            matched = next == "\r\n\r\n".charAt(matched) ? matched + 1 : (next == '\r' ? 1 : 0);
        }
        return head.toString(StandardCharsets.UTF_8);
    }

    /** Takes each connection until the socket closes, and serves it on a thread of its own. */
    static void serveEach(ServerSocket listening, String name, Consumer<Socket> serve) {
        daemon(name, () -> {
            while (!listening.isClosed()) {
                try {
                    Socket client = listening.accept();
                    daemon(name + " connection", () -> serve.accept(client));
                } catch (IOException closed) {
                    return;
                }
            }
        });
    }

    static Thread daemon(String name, Runnable body) {
        Thread thread = new Thread(body, name);
        thread.setDaemon(true);
        thread.start();
        return thread;
    }
}
