package org.vellum.lib;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/** Stand-in for the app package's assets: the generated pack's folder. */
public final class VellumAssets {
    public static Path root;
    public static int reads = 0;
    /** Whether size() says sizes, as a package whose files are stored uncompressed can; off, it says -1. */
    public static boolean saysSizes = true;

    private VellumAssets() {}

    /** The bytes of an asset, null when there is none. */
    public static byte[] read(String name) {
        reads++;
        try {
            Path p = resolve(name);
            return p == null ? null : Files.readAllBytes(p);
        } catch (IOException | RuntimeException e) {
            return null;
        }
    }

    /** The size of an asset in bytes, -1 when it is not known (or there is none). */
    public static long size(String name) {
        if (!saysSizes) return -1;
        try {
            Path p = resolve(name);
            return p == null ? -1 : Files.size(p);
        } catch (IOException | RuntimeException e) {
            return -1;
        }
    }

    private static Path resolve(String name) {
        Path p = root.resolve(name).normalize();
        return p.startsWith(root) ? p : null;
    }
}
