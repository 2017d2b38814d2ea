package test;

import com.quillmoor.vellum.jni.AndroidJNI;
import org.vellum.cpp.AppActivity;

/**
 * Run by JniBridgeTest in a JVM of its own, whose app lacks ZentActivity: the host calls into the
 * missing class and into a present one, from this thread and from a native one, and nulls sent
 * to the bridge. Prints what reached the activity; the log lines are the test's to read.
 */
public final class LoggedRun {
    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);
        GameProbe.callHostMethod("org/vellum/lib/ZentActivity", "showInterstitialAd");
        GameProbe.callHostMethodOnNativeThread("org/vellum/lib/ZentActivity", "showInterstitialAd");
        GameProbe.callHostMethod("org/vellum/cpp/AppActivity", "showMore");
        GameProbe.callHostMethodOnNativeThread("org/vellum/cpp/AppActivity", "showMore");
        AndroidJNI.ScaleMyView(null);
        AndroidJNI.getMoreAppImgPath(null, new String[] {"https://example.org", null});
        AndroidJNI.getMoreAppExtras(null);
        System.out.println("reached " + AppActivity.calls);
    }
}
