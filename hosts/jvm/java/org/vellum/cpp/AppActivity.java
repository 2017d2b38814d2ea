package org.vellum.cpp;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** Stand-in for the app's activity: records the promotion and back-key requests it receives, from any thread. */
public final class AppActivity {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    private AppActivity() {}

    public static void getInstance() { calls.add("getInstance"); }
    public static void showMore() { calls.add("showMore"); }
    public static void hideMore() { calls.add("hideMore"); }
    public static void mainScreenTrue() { calls.add("mainScreenTrue"); }
    public static void mainScreenFalse() { calls.add("mainScreenFalse"); }
}
