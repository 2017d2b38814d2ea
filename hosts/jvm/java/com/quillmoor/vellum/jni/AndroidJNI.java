package com.quillmoor.vellum.jni;

import java.util.ArrayList;
import java.util.List;

/** The host's bridge class: the library's native methods, and the one call-back it makes. */
public final class AndroidJNI {
    public static final List<String> calls = new ArrayList<>();

    private AndroidJNI() {}

    public static void taskbarRemoveCallback() { calls.add("taskbarRemoveCallback"); }

    public static native void isshowFullAdAtLevelScreenFromService(boolean show);
    public static native void PauseView();
    public static native void ResumeView();
    public static native void FullAdClosedCallback(boolean closed);
    public static native void getMoreAppImgPath(String[] paths, String[] urls);
    public static native void getMoreAppBtnImgPath(String[] paths, String[] urls);
    public static native void getMoreAppExtras(int[] figures);
    public static native void ScaleMyView(String pixels);
    public static native void ScaleMyView_Global();
    public static native void setCaptions(boolean on);
    public static native void setLanguage(String code);

    // Test-only: boot the game headless in this process and drive it.
    public static native void bootForTest(String assets, String store);
    public static native void stepFrames(int frames);
    public static native void tap(float x, float y);
    public static native String runningSceneName();
    public static native float runningSceneScaleY();
    public static native float storeFloat(String key);
    public static native boolean storeBool(String key);
    public static native boolean captionsOn();
    public static native String storeString(String key);
    public static native String voiceLanguage();
    public static native String[] scenesEntered();
    public static native int[] promotionFigures();
    public static native String[] promotionImagePaths();
    public static native void callHostMethod(String classPath, String method);
}
