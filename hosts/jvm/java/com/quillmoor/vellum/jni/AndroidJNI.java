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
}
