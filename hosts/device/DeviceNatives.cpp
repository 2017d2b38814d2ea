// The native methods of the phone's renderer class, org.vellum.lib.VellumNatives, which its GL
// view calls on the GL thread (start comes first, from the activity). The inward host calls of
// com.quillmoor.vellum.jni.AndroidJNI are in app/JniBridge.cpp. Arrays from Java may be null or of
// unequal lengths: what they hold in common is taken.
#include <EGL/egl.h>
#include <jni.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "base/Random.h"
#include "device/DeviceHost.h"
#include "device/JavaAssets.h"
#include "device/JavaCalls.h"
#include "device/JavaSound.h"
#include "media/AudioEngine.h"
#include "media/SettingsStore.h"

namespace {

// Built on the first call and kept for the life of the process, so a view made again meets the
// game already launched. The factory given here runs later, inside the first surfaceCreated.
device::DeviceHost& host() {
    static device::DeviceHost h([]() -> vellum::Application& { return applicationMain(); });
    return h;
}

void* glProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// Copies the arrays into vectors of its own, so nothing has to be released to Java. With 3 ids, 2
// xs and 3 ys it returns two fingers; a null array gives none, and is caught before
// GetArrayLength, which must not be given null.
std::vector<device::PixelTouch> fingers(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<device::PixelTouch> out;
    if (!ids || !xs || !ys) return out;
    const jsize n = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    std::vector<jint> id(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    if (n > 0) {
        env->GetIntArrayRegion(ids, 0, n, id.data());
        env->GetFloatArrayRegion(xs, 0, n, x.data());
        env->GetFloatArrayRegion(ys, 0, n, y.data());
    }
    for (jsize i = 0; i < n; ++i) out.push_back({id[i], x[i], y[i]});
    return out;
}

std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* c = env->GetStringUTFChars(s, nullptr);
    // Null means the VM could not supply the characters and left an exception pending. It is
    // cleared because most JNI calls are not allowed while one is pending.
    if (!c) {
        env->ExceptionClear();
        return {};
    }
    // The copy has to be made before the release, after which the characters are no longer valid.
    std::string out(c);
    env->ReleaseStringUTFChars(s, c);
    return out;
}

}  // namespace

extern "C" {

// From the activity, before the view: where the settings live, the seed of this run's random
// choices, and the Java side's sound and asset classes.
JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_start(JNIEnv* env, jclass, jstring storeFile, jlong seed) {
    JavaVM* vm = nullptr;
    // The sound and asset classes use the env passed to them only for binding; their later calls
    // get one through this VM.
    if (env->GetJavaVM(&vm) == JNI_OK) device::java::setVm(vm);
    std::string store = text(env, storeFile);
    // A null or empty path leaves the store's path as it was.
    if (!store.empty()) vellum::SettingsStore::instance().setPath(store);
    // Only the low 32 bits of the Java long count: 4294967297 seeds the same as 1.
    vellum::random::seed(static_cast<uint32_t>(seed));
    // This constructor and the one below look up their Java classes at once, so they must run
    // here, on a thread that came from Java.
    vellum::AudioEngine::instance().setBackend(std::make_unique<device::JavaSoundBackend>(env));
    device::JavaAssets::install(std::make_shared<device::JavaAssets>(env));
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_surfaceCreated(JNIEnv*, jclass) {
    // The first call also runs applicationMain and the launch, so what start sets up must be in
    // place by then.
    host().surfaceCreated(glProc);
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_surfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    host().surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_drawFrame(JNIEnv*, jclass, jlong frameTimeNanos) {
    host().drawFrame(frameTimeNanos);
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_touchesBegan(JNIEnv* env, jclass, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys) {
    // All the fingers of one call reach the host as one event; an id it still holds as down is
    // cancelled first.
    host().touches(vellum::TouchPhase::Began, fingers(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_touchesMoved(JNIEnv* env, jclass, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys) {
    host().touches(vellum::TouchPhase::Moved, fingers(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_touchesEnded(JNIEnv* env, jclass, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys) {
    host().touches(vellum::TouchPhase::Ended, fingers(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_touchesCancelled(JNIEnv* env, jclass, jintArray ids,
                                                                         jfloatArray xs, jfloatArray ys) {
    // After a pause this changes nothing, since the host has already cancelled its fingers.
    host().touches(vellum::TouchPhase::Cancelled, fingers(env, ids, xs, ys));
}

// One call stands for a whole key stroke: the host queues both the press and the release.
JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_backKey(JNIEnv*, jclass) { host().backKey(); }

// A second pause, or one before the launch, is ignored by the host, as is a resume without a
// pause, so the Java side need not keep track.
JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_pause(JNIEnv*, jclass) { host().pause(); }

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_resume(JNIEnv*, jclass) { host().resume(); }

}  // extern "C"
