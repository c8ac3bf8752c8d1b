package vorlat.feedback;

import java.nio.ByteBuffer;
import vorlat.core.CalledByEngine;

/** Sends the user's reports, one at a time. */
public final class FeedbackCollector implements AutoCloseable {
    public interface Listener {
        /** Comes once for each report, in order. It may send another, or close the collector. */
        void onReportDone(boolean success, boolean queueEmpty);
    }

    private final Listener listener;
    private long handle;

    public FeedbackCollector(Listener listener) {
        this.listener = listener;
        handle = nativeInit();
    }

    /** Takes a {@link UserReport#toRecord record}, which the engine has copied when this returns. */
    public void send(ByteBuffer record) {
        nativeCollectUserReport(handle, record);
    }

    /** Reports that are not done yet are dropped without a word. */
    @Override
    public void close() {
        nativeShutdown(handle);
        handle = 0;
    }

    /** Called by the engine. */
    @CalledByEngine
    private void onSendTaskDone(boolean success, boolean queueEmpty) {
        listener.onReportDone(success, queueEmpty);
    }

    private native long nativeInit();
    private native void nativeCollectUserReport(long handle, ByteBuffer record);
    private native void nativeShutdown(long handle);
}
