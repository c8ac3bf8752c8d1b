package desktop.soak;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Random;
import java.util.Set;
import service.Fault;
import service.MapService;
import service.Request;
import service.Stall;

/** Makes the service misbehave on the paths that the engine has been using. */
final class Trouble {
    private static final int[] STATUSES = {404, 500, 503};
    private static final int LONGEST_PREFIX_BYTES = 3000;
    private static final int MOST_REPEATS = 4;

    private final MapService service;
    private final Random random;
    private final Set<String> paths = new HashSet<>();
    private final List<Stall> stalls = new ArrayList<>();

    Trouble(MapService service, Random random) {
        this.service = service;
        this.random = random;
    }

    void begin() {
        List<String> used = service.requests().stream().map(Request::path).distinct().sorted().toList();
        if (used.isEmpty())
            return;
        String path = used.get(random.nextInt(used.size()));
        paths.add(path);
        if (service.script(path, 1 + random.nextInt(MOST_REPEATS), anyFault()) instanceof Stall stall)
            stalls.add(stall);
    }

    void end() {
        paths.forEach(service::clearFaults);
        paths.clear();
        stalls.forEach(Stall::release);
        stalls.clear();
    }

    private Fault anyFault() {
        int bytes = random.nextInt(LONGEST_PREFIX_BYTES);
        List<Fault> faults = List.of(Fault.status(STATUSES[random.nextInt(STATUSES.length)]), Fault.cutBody(bytes),
                Fault.garbage(), Fault.ignoreRange(), Fault.stall(), Fault.stallAfter(bytes));
        return faults.get(random.nextInt(faults.size()));
    }
}
