package vorlat.vorlatmaps.routes.dialogs;

import vorlat.core.CalledByEngine;

/** Reports an error in the active route. */
public final class RouteErrorDialog {
    public interface Listener {
        /** Called by the engine, unless a later report has cancelled this one. */
        @CalledByEngine
        void onSendFeedbackDone(boolean success);
    }

    private RouteErrorDialog() {}

    /** The engine passes {@code kind} on unread. The place is a world point, and the comment may be null. */
    public static native void doSendFeedback(int kind, String comment, long x, long y, Listener listener);
}
