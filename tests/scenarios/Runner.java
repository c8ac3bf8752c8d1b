package scenarios;

import static org.junit.platform.engine.discovery.DiscoverySelectors.selectMethod;

import java.io.PrintWriter;
import org.junit.platform.launcher.core.LauncherDiscoveryRequestBuilder;
import org.junit.platform.launcher.core.LauncherFactory;
import org.junit.platform.launcher.listeners.SummaryGeneratingListener;
import org.junit.platform.launcher.listeners.TestExecutionSummary;

/** Runs one test method, given by class and name. After a pass the Java VM has to exit by itself. */
public final class Runner {
    private static final int STACK_LINES = 25;

    private Runner() {}

    public static void main(String[] arguments) {
        SummaryGeneratingListener listener = new SummaryGeneratingListener();
        LauncherFactory.create().execute(
                LauncherDiscoveryRequestBuilder.request().selectors(selectMethod(arguments[0], arguments[1])).build(),
                listener);

        TestExecutionSummary summary = listener.getSummary();
        if (summary.getTestsSucceededCount() != 1 || summary.getTotalFailureCount() != 0) {
            summary.printFailuresTo(new PrintWriter(System.out, true), STACK_LINES);
            Runtime.getRuntime().halt(1);
        }
    }
}
