package org.vellum.lib;

import java.util.ArrayList;
import java.util.List;

/** Stand-in for the advertisement activity. */
public final class ZentActivity {
    public static final List<String> calls = new ArrayList<>();

    private ZentActivity() {}

    public static void showInterstitialAd() { calls.add("showInterstitialAd"); }
}
