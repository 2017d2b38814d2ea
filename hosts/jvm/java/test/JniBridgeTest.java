package test;

import com.quillmoor.vellum.jni.AndroidJNI;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.vellum.cpp.AppActivity;
import org.vellum.lib.ZentActivity;

/**
 * Loads libplumwick.so into a real JVM and drives the bridge the way the phone's Java side does;
 * the test's own natives (GameProbe) come from a library loaded beside it. Run by launch.AppLoader,
 * so its classes are out of the system class loader's reach, as an app's are on a phone.
 */
public final class JniBridgeTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok      " : "FAILED  ") + what);
        if (!ok) failures++;
    }

    private static void seconds(double s) { GameProbe.stepFrames((int) Math.round(s * 60)); }

    /**
     * An app that lacks one of the classes the library calls, and sends nulls, in a JVM of its own
     * (LoggedRun) whose log this reads: the missing class is said once, when the library is loaded;
     * its calls do nothing, from any thread, while the other classes' calls go through; each null
     * from Java is said in a line, and the run ends well.
     */
    private static void loggedRun(String library, String probe) {
        String out;
        int rc;
        try {
            java.io.File log = java.io.File.createTempFile("logged-run", ".txt");
            log.deleteOnExit();
            Process p = new ProcessBuilder(ProcessHandle.current().info().command().orElse("java"), "-Xcheck:jni",
                                           "-cp", System.getProperty("java.class.path"), "launch.AppLoader",
                                           System.getProperty("plumwick.app.classes"), "--hide", "org.vellum.lib.ZentActivity",
                                           "test.LoggedRun", library, probe)
                            .redirectErrorStream(true)
                            .redirectOutput(log)
                            .start();
            // A JVM waits at its end for every thread still attached: a run that never ends is a failure.
            rc = p.waitFor(60, java.util.concurrent.TimeUnit.SECONDS) ? p.exitValue() : -1;
            if (rc == -1) p.destroyForcibly().waitFor();
            out = java.nio.file.Files.readString(log.toPath());
        } catch (java.io.IOException | InterruptedException e) {
            throw new RuntimeException(e);
        }
        List<String> lines = out.lines().toList();
        check(rc == 0 && lines.contains("reached [showMore, showMore]"),
              "without ZentActivity the run goes on to its end and the activity's calls still arrive (exit "
                  + rc + ", -1: it never ended): " + out);
        check(lines.stream().filter(l -> l.contains("org/vellum/lib/ZentActivity")).toList()
                  .equals(List.of("vellum error: Java class org/vellum/lib/ZentActivity not found: the library goes on without it")),
              "the missing class is said in one log line, at load");
        for (String said : List.of("ScaleMyView: a null text from Java", "getMoreAppImgPath paths: a null list from Java",
                                   "getMoreAppImgPath links: null texts from Java in a list (1 of 2)", "getMoreAppExtras: a null list from Java"))
            check(lines.stream().anyMatch(l -> l.startsWith("vellum warning: " + said)), "a log line says \"" + said + "\"");
    }

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);
        String assets = args[2];
        String store = args[3];
        try {
            java.nio.file.Files.deleteIfExists(java.nio.file.Path.of(store));
        } catch (java.io.IOException e) {
            throw new RuntimeException(e);
        }

        // Before any scene runs, the squeeze is handed back to the host.
        AndroidJNI.ScaleMyView("84");
        check(AndroidJNI.calls.equals(List.of("taskbarRemoveCallback")), "ScaleMyView before a scene calls taskbarRemoveCallback");

        // The device's language, as the Java side reports it, is the game's until the host chooses one.
        java.util.Locale.setDefault(java.util.Locale.forLanguageTag("fr-FR"));
        GameProbe.bootForTest(assets, store);
        check("fr".equals(GameProbe.voiceLanguage()), "the device's language fr-FR is the game's at first: " + GameProbe.voiceLanguage());
        check(AppActivity.calls.contains("hideMore") && AppActivity.calls.contains("mainScreenFalse"),
              "the splash's hideMore and mainScreenFalse reach the activity: " + AppActivity.calls);

        GameProbe.stepFrames(1);
        AndroidJNI.ScaleMyView("84");
        check(Math.abs(GameProbe.runningSceneScaleY() - 0.85f) < 1e-6, "ScaleMyView 84 squeezes the scene to 0.85");
        check(Math.abs(GameProbe.storeFloat("Scale_Ratio") - 0.85f) < 1e-6, "Scale_Ratio is stored as 0.85");

        AndroidJNI.getMoreAppExtras(new int[] {5, 7});
        check(Arrays.equals(GameProbe.promotionFigures(), new int[] {5, 7, 3}), "getMoreAppExtras with two figures keeps the third");

        // Nulls from Java: no crash, read as no number or an empty list.
        AndroidJNI.getMoreAppImgPath(new String[] {"a.png", null}, null);
        check(Arrays.equals(GameProbe.promotionImagePaths(), new String[] {"a.png", ""}), "null elements read as empty texts");
        AndroidJNI.getMoreAppImgPath(null, null);
        check(GameProbe.promotionImagePaths().length == 0, "a null list reads as empty");
        AndroidJNI.getMoreAppExtras(null);
        AndroidJNI.getMoreAppBtnImgPath(null, new String[] {null});
        AndroidJNI.ScaleMyView(null);
        check(true, "null strings and arrays do not crash");

        // A method or class the Java side lacks: nothing happens, nothing is left pending.
        int before = AppActivity.calls.size();
        GameProbe.callHostMethod("org/vellum/cpp/AppActivity", "noSuchMethod");
        GameProbe.callHostMethod("org/vellum/NoSuchClass", "hideMore");
        check(AppActivity.calls.size() == before, "a missing host method changes nothing and throws nothing");

        // A thread the native side started finds none of the app's classes itself (this test's
        // classes are out of the system class loader's reach, as an app's are): its host call goes
        // through the class bound at load, and the thread leaves the JVM when it ends.
        int shown = Collections.frequency(AppActivity.calls, "showMore");
        Thread nativeThread = GameProbe.callHostMethodOnNativeThread("org/vellum/cpp/AppActivity", "showMore");
        check(Collections.frequency(AppActivity.calls, "showMore") == shown + 1,
              "a host call from a thread the native side started reaches the app's class");
        check(nativeThread != null && "plumwick native".equals(nativeThread.getName()) && !nativeThread.isAlive(),
              "that thread joined the JVM for the call and ended detached: " + nativeThread);
        for (int i = 0; i < 20; i++) GameProbe.callHostMethodOnNativeThread("org/vellum/cpp/AppActivity", "hideMore");
        check(Thread.getAllStackTraces().keySet().stream().noneMatch(t -> t.getName().equals("plumwick native")),
              "no thread the library attached outlives its end");

        loggedRun(args[0], args[1]);

        // The host's flag, then play: one interstitial and level selection without the loading screen.
        seconds(1.5);
        check("MainScreen".equals(GameProbe.runningSceneName()), "the main screen follows the splash");
        AndroidJNI.isshowFullAdAtLevelScreenFromService(true);
        GameProbe.tap(290, 189);
        seconds(2.0);
        check("Level_Screen1".equals(GameProbe.runningSceneName()), "play leads to level selection: " + GameProbe.runningSceneName());
        check(Collections.frequency(ZentActivity.calls, "showInterstitialAd") == 1, "exactly one interstitial request");
        check(!Arrays.asList(GameProbe.scenesEntered()).contains("LoadingScene"), "the loading screen is skipped");

        // Captions: off by default, switched by the host and kept in the store for the next launch.
        check(!GameProbe.captionsOn(), "captions are off by default");
        AndroidJNI.setCaptions(true);
        check(GameProbe.captionsOn() && GameProbe.storeBool("Captions"), "setCaptions(true) turns them on and stores it");
        AndroidJNI.setCaptions(false);
        check(!GameProbe.captionsOn() && !GameProbe.storeBool("Captions"), "setCaptions(false) turns them off and stores it");

        // The language: chosen by the host and kept in the store; a null changes nothing; an unknown code gives English.
        AndroidJNI.setLanguage("es");
        check("es".equals(GameProbe.voiceLanguage()) && "es".equals(GameProbe.storeString("Language")),
              "setLanguage(\"es\") chooses Spanish and stores it");
        AndroidJNI.setLanguage(null);
        check("es".equals(GameProbe.voiceLanguage()), "setLanguage(null) changes nothing");
        AndroidJNI.setLanguage("xx-unknown");
        check("en".equals(GameProbe.voiceLanguage()) && "en".equals(GameProbe.storeString("Language")),
              "an unknown code gives English, and English is stored");

        // Assets through Java: one past the 64 MB a picture may be is missing, refused on the size
        // Java says before it is read, or on the array's length where Java cannot say it.
        try {
            java.nio.file.Path dir = java.nio.file.Files.createTempDirectory("plumwick-java-assets");
            java.nio.file.Files.write(dir.resolve("small.png"), new byte[] {1, 2, 3});
            try (java.io.RandomAccessFile huge = new java.io.RandomAccessFile(dir.resolve("huge.png").toFile(), "rw")) {
                huge.setLength((64L << 20) + 1);  // sparse: no disk taken
            }
            org.vellum.lib.VellumAssets.root = dir.toAbsolutePath().normalize();
            check(GameProbe.readThroughJavaAssets("small.png") == 3, "a small asset reads through Java");
            int readsBefore = org.vellum.lib.VellumAssets.reads;
            check(GameProbe.readThroughJavaAssets("huge.png") == -1 && org.vellum.lib.VellumAssets.reads == readsBefore,
                  "an asset over 64 MB is missing, refused before Java reads it");
            org.vellum.lib.VellumAssets.saysSizes = false;
            check(GameProbe.readThroughJavaAssets("huge.png") == -1, "an array over 64 MB is missing where Java cannot say the size");
            check(GameProbe.readThroughJavaAssets("small.png") == 3, "a small asset still reads without its size");
            org.vellum.lib.VellumAssets.saysSizes = true;
            java.nio.file.Files.delete(dir.resolve("huge.png"));
            java.nio.file.Files.delete(dir.resolve("small.png"));
            java.nio.file.Files.delete(dir);
        } catch (java.io.IOException e) {
            throw new RuntimeException(e);
        }

        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
