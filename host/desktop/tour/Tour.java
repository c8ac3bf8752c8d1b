package desktop.tour;

import desktop.Demo;
import desktop.features.Features;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import javax.imageio.ImageIO;
import phone.Phone;

/** Drives every feature as an application would. Arguments: an empty state folder, and a folder for the pictures. */
public final class Tour {
    private static final int WIDTH = 720;
    private static final int HEIGHT = 900;

    private Tour() {}

    public static void main(String[] arguments) throws IOException {
        Path pictures = Files.createDirectories(Path.of(arguments[1]));
        List<String> failed = new ArrayList<>();
        int stops = 0;
        List<String> refusals;
        try (Demo demo = new Demo(arguments[0], WIDTH, HEIGHT)) {
            for (Stop stop : stopsOf(demo, new Features(demo))) {
                stops++;
                if (!visit(demo, stop, pictures))
                    failed.add(stop.name());
            }
            refusals = demo.service.refusals();
            refusals.forEach(refusal -> System.out.println("the service refused " + refusal));
        }
        System.out.println(verdict(stops, failed, refusals.size(), pictures));
        System.exit(failed.isEmpty() && refusals.isEmpty() ? 0 : 1);
    }

    private static String verdict(int stops, List<String> failed, int refusals, Path pictures) {
        String refused = "the service refused " + (refusals == 0 ? "no request" : refusals + " requests");
        if (failed.isEmpty() && refusals == 0)
            return "tour passed: all " + stops + " stops, and " + refused + "; the pictures are in " + pictures;
        return "tour FAILED: " + failed.size() + " of " + stops + " stops failed"
                + (failed.isEmpty() ? "" : " (" + String.join(", ", failed) + ")") + ", and " + refused;
    }

    /** In the order of the window's buttons. */
    private static List<Stop> stopsOf(Demo demo, Features features) {
        return Stream
                .of(new MapStops(demo, features.map), new JamsStops(demo, features.jams),
                        new RouteStops(demo, features.route), new SearchStops(demo, features.search),
                        new WidgetStops(demo, features.widget), new PanoramaStops(demo, features.panorama),
                        new OfflineStops(demo, features.offline), new VoiceStops(demo, features.voice),
                        new FeedbackStops(demo, features.feedback))
                .flatMap(stops -> stops.stops().stream())
                .toList();
    }

    private static boolean visit(Demo demo, Stop stop, Path pictures) throws IOException {
        List<String> remarks = new ArrayList<>();
        demo.setReporter(remarks::add);
        try {
            stop.visit().run();
            Phone.settle();
            if (stop.hasPicture())
                ImageIO.write(demo.view.picture(), "png", pictures.resolve(stop.name() + ".png").toFile());
            System.out.printf("%-10s ok      %s%n", stop.name(), String.join("; ", remarks));
            stop.leave().run();
            Phone.settle();
            return true;
        } catch (AssertionError | RuntimeException failure) {
            System.out.printf("%-10s FAILED  %s%n", stop.name(), failure.getMessage());
            failure.printStackTrace();
            return false;
        }
    }
}
