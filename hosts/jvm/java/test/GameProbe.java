package test;

/** The JVM test's own natives (libplumwick_probe.so): boot the game headless in this process, drive it, read it. */
final class GameProbe {
    private GameProbe() {}

    static native void bootForTest(String assets, String store);
    static native void stepFrames(int frames);
    static native void tap(float x, float y);
    static native String runningSceneName();
    static native float runningSceneScaleY();
    static native float storeFloat(String key);
    static native boolean storeBool(String key);
    static native boolean captionsOn();
    static native String storeString(String key);
    static native String voiceLanguage();
    static native String[] scenesEntered();
    static native int[] promotionFigures();
    static native String[] promotionImagePaths();
    static native void callHostMethod(String classPath, String method);
    /** The same call from a thread the native side starts; returns that thread, or null if it never joined the JVM. */
    static native Thread callHostMethodOnNativeThread(String classPath, String method);
    /** An asset read through the device's Java asset reader: its length, -1 when it came back missing. */
    static native long readThroughJavaAssets(String name);
}
