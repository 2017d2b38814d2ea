// The JVM test's own natives (test.GameProbe), in a library of their own loaded beside
// libplumwick.so: boot the game headless inside the JVM, drive it on the simulator's clock and
// read its state, so the shipped JNI surface is checked the way the phone's Java side uses it.
#include <jni.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AppMain.h"
#include "app/GameApp.h"
#include "common/Globals.h"
#include "common/HostChannel.h"
#include "base/Events.h"
#include "device/JavaAssets.h"
#include "director/Director.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "scene/Scene.h"
#include "sim/Simulator.h"
#include "toolkit/Captions.h"
#include "toolkit/VoiceLanguage.h"

namespace {
// Null until bootForTest has run; stepFrames and tap do nothing before that.
std::unique_ptr<vellum::Simulator> g_sim;
// Filled by the event sink in the order the events come, and never cleared, so it covers the whole
// life of the process.
std::vector<std::string> g_scenes;

// A copy of the Java text, so the JVM's buffer can be released at once. A null string, or one
// whose characters cannot be had, reads as empty.
std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* c = env->GetStringUTFChars(s, nullptr);
    std::string out = c ? c : "";
    if (c) env->ReleaseStringUTFChars(s, c);
    return out;
}

jobjectArray strings(JNIEnv* env, const std::vector<std::string>& v) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray a = env->NewObjectArray(static_cast<jsize>(v.size()), stringClass, nullptr);
    // Each element's local reference stays until the native returns to Java, so this is meant for
    // short lists.
    for (size_t i = 0; i < v.size(); ++i)
        env->SetObjectArrayElement(a, static_cast<jsize>(i), env->NewStringUTF(v[i].c_str()));
    return a;
}
}  // namespace

extern "C" {

// The order matters: the asset path, the settings path and the sink are all in place before the
// application is created and launched, so the launch already works on the test's files and its
// first scene is recorded.
JNIEXPORT void JNICALL Java_test_GameProbe_bootForTest(JNIEnv* env, jclass, jstring assets,
                                                                           jstring store) {
    vellum::FileLookup::instance().setSearchPaths({text(env, assets)});
    vellum::SettingsStore::instance().setPath(text(env, store));
    vellum::Events::instance().addSink([](const nlohmann::json& r) {
        // Other events pass by unrecorded. A scene event must carry its name as a string, since
        // get<std::string>() throws on any other type.
        if (r["ev"] == "scene") g_scenes.push_back(r["name"].get<std::string>());
    });
    g_sim = std::make_unique<vellum::Simulator>(applicationMain());
    g_sim->launch();
}

JNIEXPORT void JNICALL Java_test_GameProbe_stepFrames(JNIEnv*, jclass, jint frames) {
    if (g_sim) g_sim->step(frames);
}

JNIEXPORT void JNICALL Java_test_GameProbe_tap(JNIEnv*, jclass, jfloat x, jfloat y) {
    if (g_sim) g_sim->tap({x, y});
}

// With no scene running the answer is an empty text, not null.
JNIEXPORT jstring JNICALL Java_test_GameProbe_runningSceneName(JNIEnv* env, jclass) {
    auto* s = vellum::Director::getInstance()->getRunningScene();
    return env->NewStringUTF(s ? s->sceneName().c_str() : "");
}

// 0 stands for no running scene.
JNIEXPORT jfloat JNICALL Java_test_GameProbe_runningSceneScaleY(JNIEnv*, jclass) {
    auto* s = vellum::Director::getInstance()->getRunningScene();
    return s ? s->getScaleY() : 0.0f;
}

// Asks the same store instance that bootForTest gave its path, as the other store natives do.
JNIEXPORT jfloat JNICALL Java_test_GameProbe_storeFloat(JNIEnv* env, jclass, jstring key) {
    return vellum::SettingsStore::instance().getFloat(text(env, key));
}

JNIEXPORT jboolean JNICALL Java_test_GameProbe_storeBool(JNIEnv* env, jclass, jstring key) {
    return vellum::SettingsStore::instance().getBool(text(env, key));
}

JNIEXPORT jboolean JNICALL Java_test_GameProbe_captionsOn(JNIEnv*, jclass) {
    return Captions::instance().enabled();
}

JNIEXPORT jstring JNICALL Java_test_GameProbe_storeString(JNIEnv* env, jclass, jstring key) {
    return env->NewStringUTF(vellum::SettingsStore::instance().getString(text(env, key)).c_str());
}

JNIEXPORT jstring JNICALL Java_test_GameProbe_voiceLanguage(JNIEnv* env, jclass) {
    return env->NewStringUTF(VoiceLanguage::instance().code());
}

// A scene entered twice is listed twice, so the test can check the route taken and not just the
// places visited.
JNIEXPORT jobjectArray JNICALL Java_test_GameProbe_scenesEntered(JNIEnv* env, jclass) {
    return strings(env, g_scenes);
}

// The position tells the figures apart: 0 is the interstitial display rate, 1 the interstitial
// refresh rate, 2 the button refresh rate.
JNIEXPORT jintArray JNICALL Java_test_GameProbe_promotionFigures(JNIEnv* env, jclass) {
    jint v[3] = {MoreInterstitialDisplayRate, MoreInterstitialRefreshRate, MoreBTNRefreshRate};
    jintArray a = env->NewIntArray(3);
    env->SetIntArrayRegion(a, 0, 3, v);
    return a;
}

JNIEXPORT jobjectArray JNICALL Java_test_GameProbe_promotionImagePaths(JNIEnv* env, jclass) {
    return strings(env, MoreAppImgPath);
}

// The host call made from a thread of the native side's own, as the library's threads make theirs;
// returns that thread as the JVM knew it (null if the call never joined it to the JVM).
JNIEXPORT jobject JNICALL Java_test_GameProbe_callHostMethodOnNativeThread(JNIEnv* env, jclass, jstring cls,
                                                                           jstring method) {
    // A JNIEnv and its local references belong to one thread. The new thread therefore gets the
    // VM, and both texts are copied to native strings before it starts.
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    const std::string c = text(env, cls), m = text(env, method);
    jobject seen = nullptr;
    // Joined at once, so the lambda may hold the locals by reference, and `seen` is settled before
    // it is read below.
    std::thread([&] {
        // This call has to come first: nothing else in the lambda attaches the thread, so the
        // environment found afterwards is the one the host call left behind.
        HostChannel::current().callStaticVoid(c.c_str(), m.c_str(), "()V");
        JNIEnv* own = nullptr;
        // GetEnv only reports and never attaches. A thread still unknown to the JVM ends here with
        // `seen` null.
        if (vm->GetEnv(reinterpret_cast<void**>(&own), JNI_VERSION_1_6) != JNI_OK) return;
        jclass threadClass = own->FindClass("java/lang/Thread");  // a system class: found on any thread
        jmethodID current = own->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
        jobject t = own->CallStaticObjectMethod(threadClass, current);
        // An exception must be cleared before the thread goes on using JNI; `seen` then stays
        // null.
        if (own->ExceptionCheck()) {
            own->ExceptionClear();
            return;
        }
        // A local reference is valid only on the thread that made it, so the Thread object crosses
        // over as a global one.
        seen = own->NewGlobalRef(t);
        own->DeleteLocalRef(t);
        own->DeleteLocalRef(threadClass);
    }).join();
    if (!seen) return nullptr;
    // The caller gets a local reference of its own, which the JVM frees in time; the global one
    // would otherwise hold the object for good.
    jobject local = env->NewLocalRef(seen);
    env->DeleteGlobalRef(seen);
    return local;
}

JNIEXPORT void JNICALL Java_test_GameProbe_callHostMethod(JNIEnv* env, jclass, jstring cls,
                                                                              jstring method) {
    // Runs on the calling Java thread, and reaches only static void methods without arguments
    // because the signature is fixed. The temporary strings live until the whole statement ends,
    // so their pointers hold throughout the call.
    HostChannel::current().callStaticVoid(text(env, cls).c_str(), text(env, method).c_str(), "()V");
}

// Gives the number of bytes read, so an empty asset is 0 and one that could not be read is -1.
JNIEXPORT jlong JNICALL Java_test_GameProbe_readThroughJavaAssets(JNIEnv* env, jclass, jstring name) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) == JNI_OK) device::java::setVm(vm);  // as the device's start does
    device::JavaAssets assets;
    auto bytes = assets.read(text(env, name));
    return bytes ? static_cast<jlong>(bytes->size()) : -1;
}

}  // extern "C"
