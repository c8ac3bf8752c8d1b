package desktop.soak;

import desktop.Demo;
import desktop.Feature;
import desktop.features.Features;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.Random;
import javax.imageio.ImageIO;
import phone.Gps;
import phone.Phone;
import phone.Radio;
import phone.Sensors;
import phone.Storage;
import service.StartupEndpoint;
import service.jams.JamsEndpoint;
import service.town.Point;
import vorlat.core.CoreApplication;
import vorlat.core.Events;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.location.MyLocationOverlay;
import vorlat.vorlatorvik.statistics.BumpsCollector;
import vorlat.vorlatorvik.statistics.NetworkCollector;
import vorlat.vorlatorvik.statistics.TrafficCollector;

/**
 * Uses every feature at random while the phone and the service let the engine down. The native half of the soak run
 * plays it round by round, and measures in between.
 */
public final class Soak implements AutoCloseable {
    private static final int WIDTH = 320;
    private static final int HEIGHT = 400;
    private static final int STEPS_PER_ROUND = 120;
    private static final double TOWN_RADIUS_METRES = 900;
    private static final Point FAR_AWAY = new Point(50_000, 0);

    /** Longer than the engine waits before it asks for anything again. */
    private static final Duration RECOVERY = Duration.ofSeconds(40);

    /** Loaded jams wake the map once at the end of each of their periods, even after they were hidden. */
    private static final Duration JAMS_PERIODS =
            Duration.ofSeconds(Math.max(JamsEndpoint.EXPIRATION_SECONDS, JamsEndpoint.LIFETIME_SECONDS) + 1);

    /** Long enough for a step's frames and replies; some steps leave the map animating for good. */
    private static final Duration PLAY_OUT = Duration.ofSeconds(1);

    private final Demo demo;
    private final List<Feature> features;
    private final Random random;
    private final Trouble trouble;
    private final List<Runnable> steps = new ArrayList<>();
    private final int[] rightPicture;
    private boolean storageEjected;

    public Soak(String stateFolder, long seed) {
        demo = new Demo(stateFolder, WIDTH, HEIGHT);
        features = Features.of(demo);
        random = new Random(seed);
        trouble = new Trouble(demo.service, random);
        collectStatistics();
        addUses();
        addDisruptions();
        warmUp();
        rightPicture = pixels();
    }

    /** Ends with everything put away and the map at rest on the middle of the town, or fails. */
    public void playRound() throws IOException {
        for (int i = 0; i < STEPS_PER_ROUND; i++) {
            steps.get(random.nextInt(steps.size())).run();
            if (random.nextBoolean())
                Phone.advance(Duration.ofMillis(random.nextInt(60)));
            Phone.runBriefly();
        }
        recover();
        checkPicture();
        checkRest();
        waitOutQuietPeriods();
        checkPicture();
        checkRest();
        Demo.check(demo.service.refusals().isEmpty(), "no malformed request: " + demo.service.refusals());
    }

    /** The engine's own threads are the ones that attached themselves, and so have no name of Java's choosing. */
    public int engineThreadCount() {
        return (int) Thread.getAllStackTraces()
                .keySet()
                .stream()
                .filter(thread -> thread.getName().matches("Thread-\\d+"))
                .count();
    }

    @Override
    public void close() {
        demo.close();
    }

    private void collectStatistics() {
        StartupEndpoint startup = demo.service.endpoint(StartupEndpoint.class);
        Map<String, Integer> seconds = Map.of("scan_timeout", 2, "send_timeout", 9, "error_timeout", 5, "start_time", 2,
                "work_time", 5, "sleep_time", 20);
        for (String collector : List.of("network_scanner", "traffic_collect", "bumps_collect"))
            seconds.forEach(startup.feature(collector).attr("enabled", 1)::attr);
        steps.add(() -> allowStatistics(random.nextInt(4) > 0));
    }

    private static void allowStatistics(boolean allowed) {
        NetworkCollector.enableByUser(allowed);
        TrafficCollector.enableByUser(allowed);
        BumpsCollector.enableByUser(allowed);
    }

    private void addUses() {
        for (Feature feature : features)
            feature.buttons().forEach(button -> steps.add(button.action()));
        Collections.addAll(steps,
                ()
                        -> demo.fingers.drag(anyX(), anyY(), anyX(), anyY()),
                ()
                        -> demo.fingers.fling(anyX(), anyY(), anyX(), anyY()),
                ()
                        -> demo.fingers.pinch(anyX(), anyY(), random.nextDouble(0.5, 2)),
                ()
                        -> demo.fingers.rotate(anyX(), anyY(), random.nextDouble(-90, 90)),
                ()
                        -> demo.fingers.tap(anyX(), anyY()),
                ()
                        -> demo.fingers.doubleTap(anyX(), anyY()),
                ()
                        -> demo.jumpTo(anyPlace(), random.nextFloat(12, 17)),
                ()
                        -> Demo.reportFix(anyPlace(), random.nextDouble(20), random.nextDouble(360)),
                ()
                        -> Sensors.COMPASS.publish(random.nextFloat(360)),
                ()
                        -> Sensors.ACCELEROMETER.publish(new Sensors.Acceleration(0, 0, random.nextFloat(5, 15))),
                ()
                        -> OrvikSettings.change(settings -> settings.hd = random.nextInt(4) == 0),
                () -> demo.map.doClearCache(() -> {}), this::idle);
    }

    private void addDisruptions() {
        Collections.addAll(steps, trouble::begin, trouble::begin, trouble::begin, trouble::end, demo.view::loseContext,
                this::pauseAndResume, this::restartView,
                ()
                        -> Radio.connect(Radio.Network.values()[random.nextInt(Radio.Network.values().length)]),
                ()
                        -> Gps.reportAvailable(random.nextBoolean()),
                ()
                        -> ejectStorage(!storageEjected),
                ()
                        -> Events.post(Events.MEMORY_WARNING),
                () -> demo.view.resize(WIDTH + random.nextInt(-60, 60), HEIGHT + random.nextInt(-60, 60)));
    }

    /**
     * Some of what the engine and the JDK keep for the life of the process is made on first use: a bitmap for each size
     * of tile that Java draws the jams and routes on, a thread and its Handler, font and raster objects. So before the
     * first round, on each tile size, each step is taken once and the jams and a route are drawn; then the rounds
     * measure growth and nothing else.
     */
    private void warmUp() {
        for (boolean hd : new boolean[] {true, false}) {
            for (Runnable step : steps) {
                OrvikSettings.change(settings -> settings.hd = hd);
                step.run();
                Phone.advance(PLAY_OUT);
            }
            recover();
            OrvikSettings.change(settings -> settings.hd = hd);
            press("Jams");
            press("Drive");
            Phone.settle();
            recover();
        }
    }

    private void press(String label) {
        features.stream()
                .flatMap(feature -> feature.buttons().stream())
                .filter(button -> button.label().equals(label))
                .findFirst()
                .orElseThrow()
                .action()
                .run();
    }

    /** The panorama viewer would draw all the while. */
    private void idle() {
        if (demo.view.isShowing(CoreApplication.PANORAMA_JOB))
            demo.view.stopJob();
        Phone.advance(Duration.ofSeconds(random.nextInt(20)));
    }

    private void pauseAndResume() {
        demo.view.pause();
        Phone.advance(Duration.ofSeconds(random.nextInt(5)));
        demo.view.resume();
    }

    /** Java's overlays keep their pictures, because the controller is told to outlive the view. */
    private void restartView() {
        if (demo.view.isShowing(CoreApplication.PANORAMA_JOB))
            demo.view.stopJob();
        demo.map.nativeInit();
        demo.view.stopJob();
        demo.view.startJob(CoreApplication.MAP_JOB);
        MyLocationOverlay.installArrow();
    }

    private void ejectStorage(boolean ejected) {
        if (ejected && !storageEjected)
            Storage.ejectShared();
        else if (!ejected && storageEjected)
            Storage.insertShared();
        storageEjected = ejected;
    }

    private void recover() {
        trouble.end();
        Radio.connect(Radio.Network.WIFI);
        ejectStorage(false);
        allowStatistics(false);
        demo.view.resize(WIDTH, HEIGHT);
        OrvikSettings.change(settings -> settings.hd = false);
        pauseAndResume();
        // Once to stop what is under way, and again for the answers that were still to come.
        for (int pass = 0; pass < 2; pass++) {
            features.forEach(Feature::putAway);
            Phone.settle();
            Phone.advance(RECOVERY);
            Phone.settle();
        }
        waitOutJams();
        showTown();
    }

    /** Until the last of the round's jams has seen out its periods, the map is not at rest for good. */
    private void waitOutJams() {
        if (demo.service.requests(JamsEndpoint.PATH).isEmpty())
            return;
        Phone.advance(JAMS_PERIODS);
        Phone.settle();
    }

    private void showTown() {
        Gps.reportAvailable(true);
        Demo.reportFix(FAR_AWAY, 0, 0);
        Phone.settle();
        // Java's overlays keep their pictures, and each has a texture in every context that drew it. The town is drawn
        // on a new context, so that the textures counted do not depend on which pictures the round's last steps drew.
        demo.view.loseContext();
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        demo.map.setNorth();
        Phone.settle();
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        giveBackMemory();
        demo.service.forgetRequests();
    }

    /** What is left in memory after this is comparable from round to round. */
    private static void giveBackMemory() {
        Events.post(Events.MEMORY_WARNING);
        Phone.settle();
    }

    /**
     * A tile in view that failed in the round's last steps is drawn from what stood there until it is asked again at
     * the end of its quiet period, and what stands in for it holds its textures until then. So the gauges are read
     * once every such period is over, the tiles are in and the memory has been given back.
     */
    private void waitOutQuietPeriods() {
        Phone.advance(RECOVERY);
        Phone.settle();
        giveBackMemory();
    }

    private void checkRest() {
        int frames = demo.view.frameCount();
        Phone.advance(Duration.ofSeconds(1));
        Demo.check(demo.view.frameCount() == frames, "no frame at rest");
    }

    private void checkPicture() throws IOException {
        if (Arrays.equals(pixels(), rightPicture))
            return;
        File file = new File(System.getProperty("vorlat.build"), "soak.png");
        ImageIO.write(demo.view.picture(), "png", file);
        throw new AssertionError("the map differs from the one at the start; see " + file);
    }

    private int[] pixels() {
        BufferedImage picture = demo.view.picture();
        return picture.getRGB(0, 0, WIDTH, HEIGHT, null, 0, WIDTH);
    }

    private float anyX() {
        return random.nextFloat(WIDTH);
    }

    private float anyY() {
        return random.nextFloat(HEIGHT);
    }

    private Point anyPlace() {
        return Point.towards(random.nextDouble(360)).times(random.nextDouble(TOWN_RADIUS_METRES));
    }
}
