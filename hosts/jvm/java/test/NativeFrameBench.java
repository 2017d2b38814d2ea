package test;

import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.file.Path;
import org.vellum.lib.VellumAssets;
import org.vellum.lib.VellumNatives;

/**
 * A frame of phase 1 (its houses built, the colour panel in) driven from Java through the drawFrame
 * native, waiting for its pixels, as BM_PhoneFrame/phase1 and BM_DesktopFrame/phase1 do in C++:
 * java -cp build/hosts/jvm/classes test.NativeFrameBench build/libplumwick.so build/libeglstandin.so
 *      build/assets /tmp/bench-settings.xml [frames]
 */
public final class NativeFrameBench {
    public static void main(String[] args) {
        System.load(Path.of(args[0]).toAbsolutePath().toString());
        System.load(Path.of(args[1]).toAbsolutePath().toString());
        VellumAssets.root = Path.of(args[2]).toAbsolutePath().normalize();
        int frames = args.length > 4 ? Integer.parseInt(args[4]) : 600;
        VellumNatives.start(args[3], 1);
        GlViewStandIn view = new GlViewStandIn();
        if (!view.create(1024, 768)) throw new IllegalStateException("no ES 2 context");
        view.seconds(3.5);
        view.tap(290, 189);  // play
        view.seconds(8.5);
        view.tap(190, 220);  // level 1
        view.seconds(3.4);
        view.tap(512, 384);  // the first house
        float[][] build = {{579, 209}, {415, 391}, {416, 384}, {328, 386}, {430, 690}};
        for (float[] p : build) {
            view.seconds(2.1);
            view.tap(p[0], p[1]);
        }
        view.seconds(2);
        EglStandIn.readPixels(1, 1);
        ThreadMXBean threads = ManagementFactory.getThreadMXBean();
        for (int round = 0; round < 3; round++) {
            long cpu0 = threads.getCurrentThreadCpuTime(), wall0 = System.nanoTime();
            for (int i = 0; i < frames; i++) {
                view.frame();
                EglStandIn.readPixels(1, 1);  // waits for the rasteriser
            }
            double wall = (System.nanoTime() - wall0) / 1e6 / frames, cpu = (threads.getCurrentThreadCpuTime() - cpu0) / 1e6 / frames;
            System.out.printf("NativeFrameBench/phase1 round %d: %.3f ms a frame, main_cpu_ms=%.3f%n", round, wall, cpu);
        }
    }
}
