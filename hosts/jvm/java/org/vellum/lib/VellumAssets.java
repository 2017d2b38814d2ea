package org.vellum.lib;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/** Stand-in for the app package's assets: the generated pack's folder. */
public final class VellumAssets {
    public static Path root;
    public static int reads = 0;

    private VellumAssets() {}

    /** The bytes of an asset, null when there is none. */
    public static byte[] read(String name) {
        reads++;
        try {
            Path p = root.resolve(name).normalize();
            if (!p.startsWith(root)) return null;
            return Files.readAllBytes(p);
        } catch (IOException | RuntimeException e) {
            return null;
        }
    }
}
