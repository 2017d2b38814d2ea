// The native methods of the phone's renderer class, org.vellum.lib.VellumNatives, which its GL
// view calls on the GL thread (start comes first, from the activity): each hands its call to the
// engine's host contract. The inward host calls of com.quillmoor.vellum.jni.AndroidJNI are in
// JniBridge.cpp. Arrays from Java may be null or of unequal lengths: what they hold in common is
// taken.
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
#include "device/EngineLock.h"
#include "device/JavaAssets.h"
#include "device/JavaCalls.h"
#include "device/JavaSound.h"
#include "host/HostContract.h"
#include "media/AudioEngine.h"
#include "media/SettingsStore.h"

namespace {

vellum::HostContract& host() {
    static vellum::HostContract h([]() -> vellum::Application& { return applicationMain(); });
    return h;
}

void* glProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

std::vector<vellum::HostTouch> fingers(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<vellum::HostTouch> out;
    if (!ids || !xs || !ys) {
        if (vellum::log::once("null-touches"))
            vellum::log::warn("touches: a null array from Java (ids, xs or ys): that event holds no finger");
        return out;
    }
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

void touches(JNIEnv* env, vellum::TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    auto points = fingers(env, ids, xs, ys);
    std::lock_guard lock(device::engineLock());
    host().touches(phase, points);
}

}  // namespace

extern "C" {

// From the activity, before the view: where the settings live, the seed of this run's random
// choices, and the Java side's sound and asset classes. Once the game runs they are its own: a
// second start (an activity made again) changes nothing.
JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_start(JNIEnv* env, jclass, jstring storeFile, jlong seed) {
    std::string store = text(env, storeFile);
    std::lock_guard lock(device::engineLock());
    if (host().launched()) {
        if (vellum::log::once("start-again"))
            vellum::log::warn("start after the game launched: the running game keeps its settings, seed, sound and assets");
        return;
    }
    if (!storeFile) vellum::log::warn("start: no settings file from Java (null): the store stays where it is");
    if (!store.empty()) vellum::SettingsStore::instance().setPath(store);
    vellum::random::seed(static_cast<uint32_t>(seed));
    vellum::AudioEngine::instance().setBackend(std::make_unique<device::JavaSoundBackend>());
    device::JavaAssets::install(std::make_shared<device::JavaAssets>());
}

// A new GL context is current: the game launches with the first one (the native start-up).
JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_surfaceCreated(JNIEnv*, jclass) {
    std::lock_guard lock(device::engineLock());
    host().surfaceCreated(glProc);
    host().launch();
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_surfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    std::lock_guard lock(device::engineLock());
    host().surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_drawFrame(JNIEnv*, jclass, jlong frameTimeNanos) {
    std::lock_guard lock(device::engineLock());
    host().frame(frameTimeNanos);
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_touchesBegan(JNIEnv* env, jclass, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys) {
    touches(env, vellum::TouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_touchesMoved(JNIEnv* env, jclass, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys) {
    touches(env, vellum::TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_touchesEnded(JNIEnv* env, jclass, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys) {
    touches(env, vellum::TouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_touchesCancelled(JNIEnv* env, jclass, jintArray ids,
                                                                         jfloatArray xs, jfloatArray ys) {
    touches(env, vellum::TouchPhase::Cancelled, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_backKey(JNIEnv*, jclass) {
    std::lock_guard lock(device::engineLock());
    host().backKey();
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_pause(JNIEnv*, jclass) {
    std::lock_guard lock(device::engineLock());
    host().background();
}

JNIEXPORT void JNICALL Java_org_vellum_lib_VellumNatives_resume(JNIEnv*, jclass) {
    std::lock_guard lock(device::engineLock());
    host().foreground();
}

}  // extern "C"
