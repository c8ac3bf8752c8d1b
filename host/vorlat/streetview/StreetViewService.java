package vorlat.streetview;

import java.util.HashMap;
import java.util.Map;
import vorlat.core.CalledByEngine;

/**
 * Finds the panorama nearest to a place, and its preview, for a map balloon. Each question returns an id, under which
 * its answer is kept when it arrives. The newest instance gets all the answers. Main thread only.
 */
public final class StreetViewService {
    /**
     * When no node was found, the id is null and the numbers are -1. The direction leads from the node to the place.
     */
    public record NearestNode(double askedLat, double askedLon, double lat, double lon, double direction, String id) {}

    private final Map<Long, NearestNode> nodes = new HashMap<>();
    private final Map<Long, byte[]> previews = new HashMap<>();

    /** The engine must be running. */
    public StreetViewService() {
        nativeInit();
    }

    public native long requestNodeIdByLocation(double lat, double lon);

    public native long requestBallonImageByNodeId(String nodeId);

    public void cancel(long requestId) {
        cancelRequestNative(requestId);
    }

    public boolean isAnswered(long requestId) {
        return nodes.containsKey(requestId) || previews.containsKey(requestId);
    }

    public NearestNode takeNode(long requestId) {
        return nodes.remove(requestId);
    }

    /** A JPEG file, or null after a failure. */
    public byte[] takePreview(long requestId) {
        return previews.remove(requestId);
    }

    @CalledByEngine
    void nodeIdReady(
            double askedLat, double askedLon, double lat, double lon, double direction, String id, long requestId) {
        nodes.put(requestId, new NearestNode(askedLat, askedLon, lat, lon, direction, id));
    }

    @CalledByEngine
    void nodeImageReady(byte[] image, long requestId) {
        previews.put(requestId, image);
    }

    private native void nativeInit();

    private native void cancelRequestNative(long requestId);
}
