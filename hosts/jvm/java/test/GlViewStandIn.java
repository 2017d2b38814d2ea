package test;

import java.util.Locale;
import org.vellum.lib.VellumNatives;

/**
 * The phone's GL view and its renderer: makes the ES 2 context, calls the natives as a GL view
 * does (surface created, surface changed, draw frame at a steady 60 Hz clock, touches in pixels),
 * and writes every input as a script line at the frame it came, so the desktop can replay the run.
 */
final class GlViewStandIn {
    static final long FRAME_NANOS = 16_666_667L;

    int width, height;
    int frames = 0;
    private long clock = 1_000_000_000L;
    final StringBuilder script = new StringBuilder("# replayed from the JVM's GL view stand-in\n");

    boolean create(int w, int h) {
        if (!EglStandIn.create(w, h)) return false;
        VellumNatives.surfaceCreated();
        VellumNatives.surfaceChanged(w, h);
        width = w;
        height = h;
        return true;
    }

    boolean change(int w, int h) {
        if (!EglStandIn.resize(w, h)) return false;
        VellumNatives.surfaceChanged(w, h);
        width = w;
        height = h;
        return true;
    }

    void frame() {
        clock += FRAME_NANOS;
        VellumNatives.drawFrame(clock);
        frames++;
    }

    void seconds(double s) {
        for (long n = Math.round(s * 60); n > 0; n--) frame();
    }

    /** A tap at a design point: finger 0 down, a frame, up, a frame. */
    void tap(float x, float y) {
        float[] px = {x * width / 1024f}, py = {height - y * height / 768f};
        line("down 0 %s %s", x, y);
        VellumNatives.touchesBegan(new int[] {0}, px, py);
        frame();
        line("up 0 %s %s", x, y);
        VellumNatives.touchesEnded(new int[] {0}, px, py);
        frame();
    }

    void pause() {
        line("background");
        VellumNatives.pause();
    }

    void resume() {
        line("foreground");
        VellumNatives.resume();
    }

    /** The context goes (as a phone drops it in the background) and a new one comes. */
    boolean newContext() {
        EglStandIn.destroy();
        if (!EglStandIn.create(width, height)) return false;
        VellumNatives.surfaceCreated();
        VellumNatives.surfaceChanged(width, height);
        return true;
    }

    byte[] pixels() { return EglStandIn.readPixels(width, height); }

    void screenshotLine(String path) { line("screenshot %s", path); }

    private void line(String format, Object... args) {
        script.append(String.format(Locale.ROOT, "at %d " + format + "\n", prepend(frames, args)));
    }

    private static Object[] prepend(int f, Object[] args) {
        Object[] all = new Object[args.length + 1];
        all[0] = f;
        System.arraycopy(args, 0, all, 1, args.length);
        return all;
    }
}
