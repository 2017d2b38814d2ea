package org.vellum.lib;

import java.util.ArrayList;
import java.util.List;

/** Stand-in for the drawing view. */
public final class VellumGLSurfaceView {
    public static final List<String> calls = new ArrayList<>();

    private VellumGLSurfaceView() {}

    public static void multitouchon() { calls.add("multitouchon"); }
    public static void multitouchoff() { calls.add("multitouchoff"); }
}
