package service.offline;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import service.Endpoint;
import service.Request;
import service.Response;

/** Serves map archives, whole or from an offset on. */
public final class ArchiveEndpoint implements Endpoint {
    private static final String FOLDER = "offline/archives/";
    public static final String PATH = FOLDER + "*";

    private final Map<String, byte[]> archives = new ConcurrentHashMap<>();

    /** Returns the path under which the bytes are now served. */
    public String put(String name, byte[] archive) {
        archives.put(FOLDER + name, archive);
        return FOLDER + name;
    }

    /** Of the archive that a request's path names; 0 for none. */
    public int size(String path) {
        byte[] archive = archives.get(path);
        return archive == null ? 0 : archive.length;
    }

    @Override
    public Response handle(Request request) {
        request.expectGet();
        byte[] archive = archives.get(request.path());
        return archive == null ? Response.status(404) : Response.file(request, archive);
    }
}
