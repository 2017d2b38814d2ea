package test;

import com.quillmoor.vellum.jni.AndroidJNI;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.vellum.cpp.AppActivity;
import org.vellum.lib.ZentActivity;

/** Loads libplumwick.so into a real JVM and drives the bridge the way the phone's Java side does. */
public final class JniBridgeTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok      " : "FAILED  ") + what);
        if (!ok) failures++;
    }

    private static void seconds(double s) { AndroidJNI.stepFrames((int) Math.round(s * 60)); }

    public static void main(String[] args) {
        System.load(args[0]);
        String assets = args[1];
        String store = args[2];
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
        AndroidJNI.bootForTest(assets, store);
        check("fr".equals(AndroidJNI.voiceLanguage()), "the device's language fr-FR is the game's at first: " + AndroidJNI.voiceLanguage());
        check(AppActivity.calls.contains("hideMore") && AppActivity.calls.contains("mainScreenFalse"),
              "the splash's hideMore and mainScreenFalse reach the activity: " + AppActivity.calls);

        AndroidJNI.stepFrames(1);
        AndroidJNI.ScaleMyView("84");
        check(Math.abs(AndroidJNI.runningSceneScaleY() - 0.85f) < 1e-6, "ScaleMyView 84 squeezes the scene to 0.85");
        check(Math.abs(AndroidJNI.storeFloat("Scale_Ratio") - 0.85f) < 1e-6, "Scale_Ratio is stored as 0.85");

        AndroidJNI.getMoreAppExtras(new int[] {5, 7});
        check(Arrays.equals(AndroidJNI.promotionFigures(), new int[] {5, 7, 3}), "getMoreAppExtras with two figures keeps the third");

        // Nulls from Java: no crash, read as no number or an empty list.
        AndroidJNI.getMoreAppImgPath(new String[] {"a.png", null}, null);
        check(Arrays.equals(AndroidJNI.promotionImagePaths(), new String[] {"a.png", ""}), "null elements read as empty texts");
        AndroidJNI.getMoreAppImgPath(null, null);
        check(AndroidJNI.promotionImagePaths().length == 0, "a null list reads as empty");
        AndroidJNI.getMoreAppExtras(null);
        AndroidJNI.getMoreAppBtnImgPath(null, new String[] {null});
        AndroidJNI.ScaleMyView(null);
        check(true, "null strings and arrays do not crash");

        // A method or class the Java side lacks: nothing happens, nothing is left pending.
        int before = AppActivity.calls.size();
        AndroidJNI.callHostMethod("org/vellum/cpp/AppActivity", "noSuchMethod");
        AndroidJNI.callHostMethod("org/vellum/NoSuchClass", "hideMore");
        check(AppActivity.calls.size() == before, "a missing host method changes nothing and throws nothing");

        // The host's flag, then play: one interstitial and level selection without the loading screen.
        seconds(1.5);
        check("MainScreen".equals(AndroidJNI.runningSceneName()), "the main screen follows the splash");
        AndroidJNI.isshowFullAdAtLevelScreenFromService(true);
        AndroidJNI.tap(290, 189);
        seconds(2.0);
        check("Level_Screen1".equals(AndroidJNI.runningSceneName()), "play leads to level selection: " + AndroidJNI.runningSceneName());
        check(Collections.frequency(ZentActivity.calls, "showInterstitialAd") == 1, "exactly one interstitial request");
        check(!Arrays.asList(AndroidJNI.scenesEntered()).contains("LoadingScene"), "the loading screen is skipped");

        // Captions: off by default, switched by the host and kept in the store for the next launch.
        check(!AndroidJNI.captionsOn(), "captions are off by default");
        AndroidJNI.setCaptions(true);
        check(AndroidJNI.captionsOn() && AndroidJNI.storeBool("Captions"), "setCaptions(true) turns them on and stores it");
        AndroidJNI.setCaptions(false);
        check(!AndroidJNI.captionsOn() && !AndroidJNI.storeBool("Captions"), "setCaptions(false) turns them off and stores it");

        // The language: chosen by the host and kept in the store; a null changes nothing; an unknown code gives English.
        AndroidJNI.setLanguage("es");
        check("es".equals(AndroidJNI.voiceLanguage()) && "es".equals(AndroidJNI.storeString("Language")),
              "setLanguage(\"es\") chooses Spanish and stores it");
        AndroidJNI.setLanguage(null);
        check("es".equals(AndroidJNI.voiceLanguage()), "setLanguage(null) changes nothing");
        AndroidJNI.setLanguage("xx-unknown");
        check("en".equals(AndroidJNI.voiceLanguage()) && "en".equals(AndroidJNI.storeString("Language")),
              "an unknown code gives English, and English is stored");

        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
