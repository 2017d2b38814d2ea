package test;

/** Test-only natives: a real OpenGL ES 2.0 context (Mesa's EGL, no display) and read-back. */
final class EglStandIn {
    private EglStandIn() {}

    static native boolean create(int width, int height);
    static native boolean resize(int width, int height);
    static native void destroy();
    /** RGBA rows from the top. */
    static native byte[] readPixels(int width, int height);
}
