package org.vellum.lib;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the phone's sound (a sound pool for effects, a media player for music): records
 * every call. It lacks resumeAllEffects on purpose: the library logs that once and goes on
 * without it (the session below comes back from the background all the same).
 */
public final class VellumSound {
    public static final List<String> calls = new ArrayList<>();
    private static int lastId = 0;
    private static boolean musicPlaying = false;

    private VellumSound() {}

    public static synchronized int playEffect(String file, boolean loop, float volume) {
        calls.add("playEffect " + file + " loop=" + loop + " volume=" + volume);
        return ++lastId;
    }
    public static synchronized void stopEffect(int id) { calls.add("stopEffect " + id); }
    public static synchronized void pauseAllEffects() { calls.add("pauseAllEffects"); }
    public static synchronized void preloadEffect(String file) { calls.add("preloadEffect " + file); }
    public static synchronized void stopAllEffects() { calls.add("stopAllEffects"); }

    public static synchronized void playMusic(String file, boolean loop) {
        calls.add("playMusic " + file + " loop=" + loop);
        musicPlaying = true;
    }
    public static synchronized void pauseMusic() { calls.add("pauseMusic"); }
    public static synchronized void resumeMusic() { calls.add("resumeMusic"); }
    public static synchronized void stopMusic() {
        calls.add("stopMusic");
        musicPlaying = false;
    }
    public static synchronized void setMusicVolume(float volume) { calls.add("setMusicVolume " + volume); }
    public static synchronized boolean isMusicPlaying() { return musicPlaying; }
}
