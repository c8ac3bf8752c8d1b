package phone;

import java.lang.management.ManagementFactory;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.management.JMException;
import javax.management.ObjectName;

/** What the Java VM can tell about the engine's use of it. */
public final class Diagnostics {
    private static final Pattern GLOBAL_REFERENCES = Pattern.compile("JNI global refs: (\\d+)");

    private Diagnostics() {}

    public static int globalReferenceCount() {
        Matcher count = GLOBAL_REFERENCES.matcher(threadDump());
        if (!count.find())
            throw new IllegalStateException("the thread dump does not count global references");
        return Integer.parseInt(count.group(1));
    }

    private static String threadDump() {
        try {
            return (String) ManagementFactory.getPlatformMBeanServer().invoke(
                    new ObjectName("com.sun.management:type=DiagnosticCommand"), "threadPrint",
                    new Object[] {new String[0]}, new String[] {String[].class.getName()});
        } catch (JMException error) {
            throw new IllegalStateException(error);
        }
    }
}
