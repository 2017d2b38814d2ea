package launch;

import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.Set;

/**
 * Runs a JVM test as a phone runs an app: the app's classes (and the test's) in a class loader of
 * their own, out of the system class loader's reach. A thread the native side attaches finds its
 * classes with the system's loader, as on a phone, so only what the library bound while it was
 * loaded reaches the app. Classes named with --hide are missing, as from an app that lacks them.
 *
 * usage: java -cp LAUNCHER launch.AppLoader CLASSES [--hide a.b.C,...] MAIN ARGS...
 * The classes folder is handed on in the property plumwick.app.classes, for a test that starts
 * another JVM the same way.
 */
public final class AppLoader {
    private AppLoader() {}

    public static void main(String[] args) throws Throwable {
        int i = 0;
        Path classes = Path.of(args[i++]).toAbsolutePath();
        Set<String> hidden = Set.of();
        if (args[i].equals("--hide")) {
            hidden = Set.of(args[i + 1].split(","));
            i += 2;
        }
        String mainClass = args[i++];
        String[] rest = java.util.Arrays.copyOfRange(args, i, args.length);
        System.setProperty("plumwick.app.classes", classes.toString());

        final Set<String> missing = hidden;
        ClassLoader app = new URLClassLoader(new URL[] {classes.toUri().toURL()}, ClassLoader.getPlatformClassLoader()) {
            @Override
            protected Class<?> findClass(String name) throws ClassNotFoundException {
                if (missing.contains(name)) throw new ClassNotFoundException(name);
                return super.findClass(name);
            }
        };
        Thread.currentThread().setContextClassLoader(app);
        Method main = Class.forName(mainClass, true, app).getMethod("main", String[].class);
        try {
            main.invoke(null, (Object) rest);
        } catch (java.lang.reflect.InvocationTargetException e) {
            throw e.getCause();
        }
    }
}
