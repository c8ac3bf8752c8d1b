package service;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.Proxy;
import java.net.ProxySelector;
import java.net.ServerSocket;
import java.net.Socket;
import java.net.SocketAddress;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * A loopback proxy that speaks HTTP: it forwards a request that names its whole URL, and opens a tunnel for CONNECT.
 * {@link #useForEverything} makes it the JVM's proxy for every URL until {@link #close}, as a network that needs a
 * proxy would have it, behind one that cannot be reached where the test asks for that.
 */
public final class LoopbackProxy implements AutoCloseable {
    private final ServerSocket listening;
    private final List<String> requestLines = new CopyOnWriteArrayList<>();
    private final List<SocketAddress> failuresTold = new CopyOnWriteArrayList<>();
    private ProxySelector before;

    public LoopbackProxy() throws IOException {
        listening = new ServerSocket(0, 50, InetAddress.getLoopbackAddress());
        RawHttp.serveEach(listening, "loopback proxy", this::serve);
    }

    /** @param unreachableFirst whether the selector names first a proxy on a port where nothing listens */
    public void useForEverything(boolean unreachableFirst) throws IOException {
        before = ProxySelector.getDefault();
        List<Proxy> proxies = new ArrayList<>();
        if (unreachableFirst) {
            try (ServerSocket gone = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
                proxies.add(new Proxy(Proxy.Type.HTTP, gone.getLocalSocketAddress()));
            }
        }
        proxies.add(new Proxy(Proxy.Type.HTTP, listening.getLocalSocketAddress()));
        ProxySelector.setDefault(new ProxySelector() {
            @Override
            public List<Proxy> select(URI uri) {
                return List.copyOf(proxies);
            }

            @Override
            public void connectFailed(URI uri, SocketAddress address, IOException failure) {
                failuresTold.add(address);
            }
        });
    }

    /** How many times the selector was told that a proxy it named could not be reached. */
    public int failuresTold() {
        return failuresTold.size();
    }

    /** The first line of each request that the proxy was asked, in the order in which they came. */
    public List<String> requestLines() {
        return List.copyOf(requestLines);
    }

    @Override
    public void close() throws IOException {
        if (before != null)
            ProxySelector.setDefault(before);
        listening.close();
    }

    private void serve(Socket client) {
        try (client) {
            InputStream in = client.getInputStream();
            String head = RawHttp.readHead(in);
            String line = head.substring(0, head.indexOf("\r\n"));
            requestLines.add(line);
            String[] parts = line.split(" ");
            boolean tunnel = parts[0].equals("CONNECT");
            URI target = URI.create(tunnel ? "tunnel://" + parts[1] : parts[1]);
            try (Socket server = new Socket()) {
                server.connect(new InetSocketAddress(target.getHost(), target.getPort()));
                if (tunnel) {
                    client.getOutputStream().write(
                            "HTTP/1.1 200 Connection established\r\n\r\n".getBytes(StandardCharsets.US_ASCII));
                } else {
                    String path =
                            target.getRawPath() + (target.getRawQuery() == null ? "" : "?" + target.getRawQuery());
                    server.getOutputStream().write(
                            head.replaceFirst(" [^ ]+ ", " " + path + " ").getBytes(StandardCharsets.UTF_8));
                }
                Thread back = RawHttp.daemon("loopback proxy reply", () -> pipe(server, client));
                pipe(client, server);
                back.join();
            }
        } catch (IOException | InterruptedException | RuntimeException gone) {
            // One side has closed its connection.
        }
    }

    private static void pipe(Socket from, Socket to) {
        try {
            from.getInputStream().transferTo(to.getOutputStream());
            to.shutdownOutput();
        } catch (IOException gone) {
            // One side has closed its connection.
        }
    }
}
