package test;

import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import org.vellum.lib.VellumAssets;
import org.vellum.lib.VellumNatives;
import org.vellum.lib.VellumSound;

/**
 * The game booted in a JVM through the phone's natives only, on a real ES 2 context: the title
 * screen, play, a level button, phase 1; the frames compared with the desktop's off-screen drawing
 * of the same moments (the same inputs replayed by build/plumwick); the sound that went through
 * Java; start called again from another thread while frames are drawn; pause, a lost context, a
 * new one, resume, and the next frame drawn as before.
 *
 * Frames of different sizes are compared in the design space: the mean colour of each 32 x 32
 * point cell. Edges fall on other pixels and pictures are filtered at other scales when the same
 * frame is 1280 x 800 or 800 x 1280 rather than 1024 x 768, so single pixels differ; what is drawn
 * where does not, and that is what the cells show.
 */
public final class DeviceSessionTest {
    static final int TOLERANCE = 6;  // per channel, in a cell's mean colour
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok      " : "FAILED  ") + what);
        if (!ok) failures++;
    }

    record Shot(String name, int frame, int width, int height, byte[] rgba) {}

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        VellumAssets.root = Path.of(args[2]).toAbsolutePath().normalize();
        Path store = Path.of(args[3]);
        String game = args[4];
        Path dir = Path.of(args[5]);
        Files.createDirectories(dir);
        Files.deleteIfExists(store);

        GlViewStandIn view = new GlViewStandIn();
        List<Shot> shots = new ArrayList<>();
        VellumNatives.start(store.toString(), 1);
        VellumNatives.resume();  // an activity resumes before its first frame: no pause came, nothing to do
        VellumNatives.drawFrame(0);  // before any surface: nothing drawn
        if (!view.create(1280, 800)) {
            System.out.println("no ES 2 context in this JVM; nothing to test");
            System.exit(failures == 0 ? 0 : 1);
        }
        // The activity's thread calls start again while the GL thread draws: it waits for the frame
        // and changes nothing.
        Thread again = new Thread(() -> {
            for (int i = 0; i < 200; i++) VellumNatives.start(store.toString(), 7);
        });
        again.start();
        view.seconds(3.5);
        again.join();
        check(VellumSound.calls.contains("playMusic main screen music.mp3 loop=true"),
              "the title music plays through Java");
        view.tap(290, 189);  // play
        check(VellumSound.calls.stream().anyMatch(c -> c.startsWith("playEffect play button.mp3")),
              "the play button's effect plays through Java");
        view.seconds(1 + 3.5 + 1.5 + 2.5);
        view.tap(190, 220);  // level 1
        view.seconds(2.5);
        shots.add(shot(view, "phase1"));

        view.change(800, 1280);  // turned upright
        view.seconds(1);
        shots.add(shot(view, "upright"));

        view.pause();
        check(VellumSound.calls.contains("pauseAllEffects") && VellumSound.calls.contains("setMusicVolume 0.0"),
              "the background pauses the effects and silences the music");
        VellumNatives.pause();  // twice: nothing more
        check(view.newContext(), "a new context after the old one was lost");
        view.resume();
        check(VellumSound.calls.lastIndexOf("setMusicVolume 1.0") > VellumSound.calls.indexOf("setMusicVolume 0.0"),
              "the foreground brings the music back (resumeAllEffects, missing from the stand-in, is skipped)");
        view.frame();
        shots.add(shot(view, "after-loss"));
        check(VellumAssets.reads > 0, "assets were read through Java");

        // The same run on the desktop's off-screen renderer.
        for (Shot s : shots) view.screenshotLine(dir.resolve(s.name + ".png").toString());
        Path script = dir.resolve("device-session.play");
        Files.writeString(script, view.script.toString());
        Path log = dir.resolve("desktop.log");
        Process p = new ProcessBuilder(game, "--headless", "--render", "--seed", "1", "--store",
                                       dir.resolve("desktop-settings.xml").toString(), "--script", script.toString(),
                                       "--log", log.toString())
                        .inheritIO()
                        .start();
        check(p.waitFor() == 0, "the desktop replays the session");
        String events = Files.readString(log);
        check(events.contains("\"name\":\"phase1_buildView\""), "the session reached phase 1");
        // Every sound the desktop's event log has, in its order, went through Java.
        List<String> desktopSounds = new ArrayList<>(), javaSounds = new ArrayList<>();
        for (String line : events.split("\n")) {
            java.util.regex.Matcher m = java.util.regex.Pattern.compile("\"ev\":\"(effect|music)\",\"file\":\"([^\"]*)\"").matcher(line);
            if (m.find()) desktopSounds.add(m.group(1) + " " + m.group(2));
        }
        for (String c : VellumSound.calls) {
            if (c.startsWith("playEffect ")) javaSounds.add("effect " + c.substring(11, c.indexOf(" loop=")));
            if (c.startsWith("playMusic ")) javaSounds.add("music " + c.substring(10, c.indexOf(" loop=")));
        }
        check(!javaSounds.isEmpty() && javaSounds.equals(desktopSounds),
              "the effects and music the desktop played went through Java: " + javaSounds);
        for (Shot s : shots) {
            BufferedImage desktop = ImageIO.read(new File(dir.resolve(s.name + ".png").toString()));
            int worst = worstCell(s, desktop);
            check(worst <= TOLERANCE, s.name + " (frame " + s.frame + ", " + s.width + "x" + s.height
                                          + ") matches the desktop's frame: worst cell off by " + worst);
        }

        // Pause twice, a resume without a pause, a lost context: the settings are all there.
        String settings = Files.exists(store) ? Files.readString(store) : "";
        check(settings.contains("key=\"SpineResetData\" type=\"int\" value=\"1000\"")
                  && settings.contains("key=\"isResumeOnLangChange\" type=\"bool\" value=\"true\""),
              "the settings store kept its keys through it all");

        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static Shot shot(GlViewStandIn view, String name) {
        return new Shot(name, view.frames, view.width, view.height, view.pixels());
    }

    private static int worstCell(Shot s, BufferedImage desktop) {
        int worst = 0;
        for (int cy = 0; cy < 24; cy++)
            for (int cx = 0; cx < 32; cx++) {
                int[] a = mean(cx, cy, s.width, s.height, (x, y) -> {
                    int i = (y * s.width + x) * 4;
                    return (s.rgba[i] & 255) << 16 | (s.rgba[i + 1] & 255) << 8 | (s.rgba[i + 2] & 255);
                });
                int[] b = mean(cx, cy, desktop.getWidth(), desktop.getHeight(), desktop::getRGB);
                for (int c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(a[c] - b[c]));
            }
        return worst;
    }

    interface Pixel {
        int rgb(int x, int y);
    }

    /** The mean colour of design cell (cx, cy), cells counted from the top left, in a frame of w x h. */
    private static int[] mean(int cx, int cy, int w, int h, Pixel px) {
        int x0 = cx * w / 32, x1 = (cx + 1) * w / 32, y0 = cy * h / 24, y1 = (cy + 1) * h / 24;
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                int c = px.rgb(x, y);
                r += (c >> 16) & 255;
                g += (c >> 8) & 255;
                b += c & 255;
                n++;
            }
        return new int[] {(int) (r / n), (int) (g / n), (int) (b / n)};
    }
}
