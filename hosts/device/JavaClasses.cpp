/*
 * Keeps a fixed table of class paths and fills in a global reference for each on the first bind
 * that has an environment. Lookups then only compare paths with that table, so they need no
 * environment of their own.
 */
#include "device/JavaClasses.h"

#include <cstring>
#include <mutex>

#include "base/Log.h"
#include "common/HostClasses.h"
#include "device/JavaAssets.h"
#include "device/JavaSound.h"

namespace device::java {

namespace {
constexpr const char* kLocale = "java/util/Locale";

struct Entry {
    const char* path;
    jclass cls;
};
// Written once, before any host call can come; read-only afterwards, from any thread.
Entry g_classes[] = {
    {hostclass::kActivity, nullptr}, {hostclass::kAdActivity, nullptr}, {hostclass::kSurfaceView, nullptr},
    {hostclass::kBridge, nullptr},   {JavaSoundBackend::kClass, nullptr}, {JavaAssets::kClass, nullptr},
    {kLocale, nullptr},
};
std::once_flag g_bound;
}  // namespace

void bindClasses(JNIEnv* env) {
    // Returning before call_once leaves the flag unset, so a later call with an environment can
    // still bind.
    if (!env) return;
    std::call_once(g_bound, [env] {
        for (Entry& e : g_classes) {
            jclass local = env->FindClass(e.path);
            if (!local) {
                env->ExceptionClear();  // NoClassDefFoundError
                vellum::log::error("Java class %s not found: the library goes on without it", e.path);
                continue;
            }
            // The local reference would die with the native call; the global one also keeps the
            // class loaded, and with it its method IDs valid.
            e.cls = static_cast<jclass>(env->NewGlobalRef(local));
            env->DeleteLocalRef(local);
        }
    });
}

BoundClass boundClass(const char* classPath) {
    if (!classPath) return {};
    // A listed class missing on the Java side gives {true, nullptr}, an unlisted path {false,
    // nullptr}.
    for (const Entry& e : g_classes)
        if (std::strcmp(e.path, classPath) == 0) return {true, e.cls};
    return {};
}

}  // namespace device::java
