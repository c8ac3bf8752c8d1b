package vorlat.core;

import phone.Phone;

/** Answers once, later, unless it is cancelled first: the engine has then freed the handle. */
abstract class Query {
    private boolean cancelled;

    abstract void answer();

    @CalledByEngine
    final void start() {
        Phone.post(() -> {
            if (!cancelled)
                answer();
        });
    }

    @CalledByEngine
    final void cancel() {
        cancelled = true;
    }
}
