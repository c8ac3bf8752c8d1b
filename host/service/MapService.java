package service;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.UncheckedIOException;
import java.net.InetSocketAddress;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The stand-in map service: an HTTP server on the loopback interface that answers from {@link Endpoints}, remembers
 * what it was asked, and misbehaves on demand. Paths are written as in that table. Thread-safe.
 */
public final class MapService implements AutoCloseable {
    private static final String ADDRESS = "127.0.0.1";
    private static final int BACKLOG = 64;
    private static final int REQUESTS_REMEMBERED = 10_000;

    private static final class Script {
        final Fault fault;
        int timesLeft;

        Script(Fault fault, int times) {
            this.fault = fault;
            this.timesLeft = times;
        }
    }

    private final Map<String, Endpoint> endpoints = Endpoints.create();
    private final Map<String, Deque<Script>> scripts = new HashMap<>();
    private final Deque<Request> requests = new ArrayDeque<>();
    private final Map<HttpExchange, ByteArrayOutputStream> arrivingBodies = new ConcurrentHashMap<>();
    private final List<String> refusals = new ArrayList<>();
    private final AtomicInteger repliesBeingSent = new AtomicInteger();
    private final ExecutorService workers = Executors.newCachedThreadPool(MapService::daemon);
    private final int port;
    private HttpServer server;

    static {
        // The server writes head and body apart; without this each reply waits 40 ms for a delayed ACK.
        System.setProperty("sun.net.httpserver.nodelay", "true");
    }

    /** Listens on a free port. */
    public MapService() {
        this(0);
    }

    /**
     * Listens on the port, or on a free one for 0; an {@link UncheckedIOException} when it is taken. The offline maps'
     * archives are served from the moment the list has named them.
     */
    public MapService(int port) {
        server = listen(port);
        this.port = server.getAddress().getPort();
    }

    /** Runs the service on the given port, or a free one; prints its start-up host; stops when its input ends. */
    public static void main(String[] arguments) throws IOException {
        try (MapService service = new MapService(arguments.length > 0 ? Integer.parseInt(arguments[0]) : 0)) {
            System.out.println(service.startupHost());
            System.in.transferTo(OutputStream.nullOutputStream());
        }
    }

    /** The address of a path; of the service itself for "". */
    public String url(String path) {
        return "http://" + ADDRESS + ":" + port + "/" + path;
    }

    /** What the engine's start-up host setting has to be. */
    public String startupHost() {
        return url("startup/");
    }

    /** The table's endpoint of the given class, for a test that changes its content or reads what it received. */
    public synchronized<T extends Endpoint> T endpoint(Class<T> type) {
        return endpoints.values().stream().filter(type::isInstance).map(type::cast).findFirst().orElseThrow();
    }

    /** Adds an endpoint, or replaces one. */
    public synchronized void serve(String path, Endpoint endpoint) {
        endpoints.put(path, endpoint);
    }

    /** Applies a fault to every further request for a path, until {@link #clearFaults}. */
    public <T extends Fault> T script(String path, T fault) {
        return script(path, Integer.MAX_VALUE, fault);
    }

    /** Applies a fault to a number of requests, once the faults scripted earlier for that path are used up. */
    public synchronized<T extends Fault> T script(String path, int times, T fault) {
        scripts.computeIfAbsent(path, key -> new ArrayDeque<>()).add(new Script(fault, times));
        return fault;
    }

    public synchronized void clearFaults(String path) {
        scripts.remove(path);
    }

    /** In order of arrival. A request counts from the moment its body is complete, before it is answered. */
    public synchronized List<Request> requests() {
        return List.copyOf(requests);
    }

    public List<Request> requests(String path) {
        return requests().stream().filter(request -> keysOf(request).contains(path)).toList();
    }

    /** What has come so far of each request body that is still being sent. */
    public List<byte[]> arrivingBodies() {
        return arrivingBodies.values().stream().map(ByteArrayOutputStream::toByteArray).toList();
    }

    /** Those whose client has neither taken them whole nor closed its connection yet. */
    public int repliesBeingSent() {
        return repliesBeingSent.get();
    }

    public synchronized void forgetRequests() {
        requests.clear();
    }

    /** A line for each request that was malformed or broke its endpoint. A sound client leaves this empty. */
    public synchronized List<String> refusals() {
        return List.copyOf(refusals);
    }

    /** Drops every connection and refuses new ones, until {@link #restart}. For the thread that made the service. */
    public void stop() {
        server.stop(0);
    }

    /** Listens at the same address again, with all that it knew. */
    public void restart() {
        server = listen(port);
    }

    @Override
    public void close() {
        stop();
        workers.shutdownNow();
    }

    private HttpServer listen(int port) {
        try {
            HttpServer listening = HttpServer.create(new InetSocketAddress(ADDRESS, port), BACKLOG);
            listening.createContext("/", this::exchange);
            listening.setExecutor(workers);
            listening.start();
            return listening;
        } catch (IOException cannotListen) {
            throw new UncheckedIOException(cannotListen);
        }
    }

    private void exchange(HttpExchange exchange) throws IOException {
        Map<String, String> headers = new HashMap<>();
        exchange.getRequestHeaders().forEach(
                (name, values) -> headers.put(name.toLowerCase(Locale.ROOT), values.get(0)));
        Request request = new Request(url(""), exchange.getRequestMethod(), exchange.getRequestURI().toString(),
                headers, receiveBody(exchange));
        // When sending throws, the server drops the connection.
        repliesBeingSent.incrementAndGet();
        try {
            answer(request).send(exchange);
            exchange.close();
        } finally {
            repliesBeingSent.decrementAndGet();
        }
    }

    private byte[] receiveBody(HttpExchange exchange) throws IOException {
        ByteArrayOutputStream body = new ByteArrayOutputStream();
        arrivingBodies.put(exchange, body);
        try {
            exchange.getRequestBody().transferTo(body);
            return body.toByteArray();
        } finally {
            arrivingBodies.remove(exchange);
        }
    }

    private Response answer(Request request) throws IOException {
        try {
            return admit(request).handle(request);
        } catch (BadRequest refusal) {
            return refuse(request, 400, refusal.getMessage());
        } catch (RuntimeException broken) {
            return refuse(request, 500, broken + " at " + broken.getStackTrace()[0]);
        }
    }

    private synchronized Endpoint admit(Request request) {
        if (requests.size() == REQUESTS_REMEMBERED)
            requests.remove();
        requests.add(request);

        Endpoint found = lookUp(endpoints, request);
        Endpoint endpoint = found != null ? found : unknown -> Response.status(404);
        Deque<Script> pending = lookUp(scripts, request);
        if (pending == null || pending.isEmpty())
            return endpoint;
        Script script = pending.element();
        if (--script.timesLeft == 0)
            pending.remove();
        return faulted -> script.fault.apply(faulted, endpoint);
    }

    private synchronized Response refuse(Request request, int status, String reason) {
        refusals.add(request + ": " + reason);
        return Response.of(status, reason);
    }

    private static <T> T lookUp(Map<String, T> table, Request request) {
        return keysOf(request).stream().filter(table::containsKey).map(table::get).findFirst().orElse(null);
    }

    private static List<String> keysOf(Request request) {
        String path = request.path();
        return List.of(path, path.substring(0, path.lastIndexOf('/') + 1) + "*");
    }

    private static Thread daemon(Runnable body) {
        Thread thread = new Thread(body, "map service");
        thread.setDaemon(true);
        return thread;
    }
}
