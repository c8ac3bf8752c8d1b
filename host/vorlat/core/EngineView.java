package vorlat.core;

import android.os.Handler;
import java.awt.image.BufferedImage;
import java.util.ArrayDeque;
import java.util.Deque;
import phone.Display;
import phone.GlSurface;

/** The screen, on which the engine's jobs draw; the one that started last is seen. Main thread only. */
public final class EngineView extends KDSurfaceView implements Display.Content {
    private final GlSurface surface;
    private final Deque<Integer> jobs = new ArrayDeque<>();
    private final Handler handler = new Handler();
    private final Runnable frame = this::drawFrame;
    private Runnable frameListener = () -> {};
    private BufferedImage picture;
    private boolean framePending;
    private int frameCount;

    public EngineView(int width, int height) {
        super(0);
        surface = new GlSurface(width, height);
        Display.show(this);
        CoreApplication.setStopJobListener(this::stopJob);
    }

    public void startJob(int job) {
        switchJobs(() -> {
            CoreApplication.doStartJob(job);
            jobs.push(job);
        });
    }

    /** Stops the job that is seen. */
    public void stopJob() {
        if (!jobs.isEmpty())
            switchJobs(() -> CoreApplication.doStopJob(jobs.pop()));
    }

    public boolean isShowing(int job) {
        return !jobs.isEmpty() && jobs.peek() == job;
    }

    /** The application goes to the background. */
    public void pause() {
        Events.post(Events.VIEW_PAUSED);
        Events.post(Events.PAUSE);
    }

    public void resume() {
        Events.post(Events.RESUME);
        Events.post(Events.VIEW_RESUMED);
    }

    public void resize(int width, int height) {
        surface.resize(width, height);
        picture = null;
        Events.post(Events.ORIENTATION);
    }

    public void loseContext() {
        surface.replaceContext();
        picture = null;
        Events.post(Events.CONTEXT_LOST);
    }

    /** The last frame; not to be drawn on. */
    public BufferedImage picture() {
        if (picture == null)
            picture = surface.readPixels();
        return picture;
    }

    public int frameCount() {
        return frameCount;
    }

    /** Runs after each frame. */
    public void setFrameListener(Runnable listener) {
        frameListener = listener;
    }

    @Override
    public int width() {
        return surface.width();
    }

    @Override
    public int height() {
        return surface.height();
    }

    @Override
    public void requestRedraw() {
        if (!framePending)
            framePending = handler.post(frame);
    }

    @Override
    public void close() {
        while (!jobs.isEmpty())
            stopJob();
        handler.removeCallbacks(frame);
        Display.show(null);
        surface.close();
        super.close();
    }

    /** A view takes the context to be its own, so each gets a fresh one whenever it comes to the top. */
    private void switchJobs(Runnable change) {
        Events.post(Events.VIEW_PAUSED);
        handler.removeCallbacks(frame);
        framePending = false;
        change.run();
        loseContext();
        if (!jobs.isEmpty())
            Events.post(Events.VIEW_RESUMED);
    }

    private void drawFrame() {
        framePending = false;
        CoreApplication.doRedraw();
        picture = null;
        frameCount++;
        frameListener.run();
    }
}
