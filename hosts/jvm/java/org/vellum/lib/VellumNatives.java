package org.vellum.lib;

/**
 * The library's lifecycle, frame and touch natives, as the phone's GL view calls them on its GL
 * thread (start first, from the activity). Points are the view's pixels, origin top left.
 */
public final class VellumNatives {
    private VellumNatives() {}

    public static native void start(String storeFile, long seed);
    public static native void surfaceCreated();
    public static native void surfaceChanged(int width, int height);
    public static native void drawFrame(long frameTimeNanos);
    public static native void touchesBegan(int[] ids, float[] xs, float[] ys);
    public static native void touchesMoved(int[] ids, float[] xs, float[] ys);
    public static native void touchesEnded(int[] ids, float[] xs, float[] ys);
    public static native void touchesCancelled(int[] ids, float[] xs, float[] ys);
    public static native void backKey();
    public static native void pause();
    public static native void resume();
}
