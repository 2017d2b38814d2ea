// The library's face to the Java host: JNI_OnLoad, the host channel over JNI, and the native
// methods of the host's bridge class, which the activity's thread calls (each waits for a frame
// being drawn to end). Nulls from Java never crash: a null string is "no number", a null array an
// empty list, each said in one log line.
#include <jni.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HostInbound.h"
#include "base/Log.h"
#include "common/GameConfig.h"
#include "common/HostChannel.h"
#include "common/demoClass.h"
#include "device/EngineLock.h"
#include "device/JavaCalls.h"
#include "device/JavaClasses.h"

namespace {

// The host's static void methods, on whichever thread the game calls them from, through the
// classes bound at load.
class JniHostChannel : public HostChannel {
public:
    void callStaticVoid(const char* classPath, const char* method, const char* signature) override {
        auto bound = device::java::boundClass(classPath);
        if (!bound.cls) {
            // A class of the table the app lacks was logged at load; any other is said once.
            if (!bound.known && vellum::log::once(std::string("host-class:") + (classPath ? classPath : "")))
                vellum::log::error("host call %s.%s: no such class is bound; the call does nothing",
                                   classPath ? classPath : "(null)", method ? method : "(null)");
            return;
        }
        JNIEnv* env = device::java::env();
        if (!env || !method || !signature) return;
        jmethodID id = env->GetStaticMethodID(bound.cls, method, signature);
        if (!id) {
            env->ExceptionClear();
            vellum::log::debug("host method %s.%s not found", classPath, method);
            return;
        }
        env->CallStaticVoidMethod(bound.cls, id);
        device::java::failed(env, std::string(classPath) + "." + method);
    }
};

// `what` names the native in the log line a null gets.
std::optional<std::string> toString(JNIEnv* env, jstring s, const char* what = nullptr) {
    if (!env) return std::nullopt;
    if (!s) {
        if (what) vellum::log::warn("%s: a null text from Java, read as no text", what);
        return std::nullopt;
    }
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return std::nullopt;
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array, const char* what) {
    std::vector<std::string> out;
    if (!env) return out;
    if (!array) {
        vellum::log::warn("%s: a null list from Java, read as empty", what);
        return out;
    }
    jsize n = env->GetArrayLength(array);
    int nulls = 0;
    for (jsize i = 0; i < n; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        if (auto s = toString(env, element)) {
            out.push_back(*s);
        } else {
            out.emplace_back();  // a null element reads as an empty text
            ++nulls;
        }
        if (element) env->DeleteLocalRef(element);
    }
    if (nulls) vellum::log::warn("%s: null texts from Java in a list (%d of %d), read as empty texts", what, nulls, n);
    return out;
}

std::vector<int> toInts(JNIEnv* env, jintArray array, const char* what) {
    std::vector<int> out;
    if (!env) return out;
    if (!array) {
        vellum::log::warn("%s: a null list from Java, read as empty", what);
        return out;
    }
    jsize n = env->GetArrayLength(array);
    out.resize(static_cast<size_t>(n));
    if (n > 0) env->GetIntArrayRegion(array, 0, n, reinterpret_cast<jint*>(out.data()));
    return out;
}

// The device's language as the Java side knows it: java.util.Locale.getDefault().toLanguageTag().
std::optional<std::string> javaDefaultLanguage() {
    jclass localeClass = device::java::boundClass("java/util/Locale").cls;
    JNIEnv* env = device::java::env();
    if (!env || !localeClass) return std::nullopt;
    // Each step only when the one before left no exception pending.
    auto ok = [env] { return !env->ExceptionCheck(); };
    jmethodID getDefault = env->GetStaticMethodID(localeClass, "getDefault", "()Ljava/util/Locale;");
    jmethodID toTag = getDefault && ok() ? env->GetMethodID(localeClass, "toLanguageTag", "()Ljava/lang/String;") : nullptr;
    jobject locale = toTag && ok() ? env->CallStaticObjectMethod(localeClass, getDefault) : nullptr;
    auto text = static_cast<jstring>(locale && ok() ? env->CallObjectMethod(locale, toTag) : nullptr);
    std::optional<std::string> tag;
    if (ok()) tag = toString(env, text);
    env->ExceptionClear();
    if (text) env->DeleteLocalRef(text);
    if (locale) env->DeleteLocalRef(locale);
    return tag;
}

}  // namespace

extern "C" {

// On the thread that loads the library, whose class loader is the app's: every class the library
// calls is bound here, once.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    device::java::setVm(vm);
    device::java::bindClasses(device::java::env());
    HostChannel::install(std::make_unique<JniHostChannel>());
    deviceLanguage = javaDefaultLanguage;
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_isshowFullAdAtLevelScreenFromService(JNIEnv*, jclass,
                                                                                                      jboolean v) {
    std::lock_guard lock(device::engineLock());
    host::isshowFullAdAtLevelScreenFromService(v != 0);
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_PauseView(JNIEnv*, jclass) {
    std::lock_guard lock(device::engineLock());
    host::PauseView();
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_ResumeView(JNIEnv*, jclass) {
    std::lock_guard lock(device::engineLock());
    host::ResumeView();
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_FullAdClosedCallback(JNIEnv*, jclass, jboolean v) {
    std::lock_guard lock(device::engineLock());
    host::FullAdClosedCallback(v != 0);
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_getMoreAppImgPath(JNIEnv* env, jclass,
                                                                                 jobjectArray paths,
                                                                                 jobjectArray urls) {
    std::lock_guard lock(device::engineLock());
    host::getMoreAppImgPath(toStrings(env, paths, "getMoreAppImgPath paths"),
                            toStrings(env, urls, "getMoreAppImgPath links"));
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_getMoreAppBtnImgPath(JNIEnv* env, jclass,
                                                                                    jobjectArray paths,
                                                                                    jobjectArray urls) {
    std::lock_guard lock(device::engineLock());
    host::getMoreAppBtnImgPath(toStrings(env, paths, "getMoreAppBtnImgPath paths"),
                               toStrings(env, urls, "getMoreAppBtnImgPath links"));
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_getMoreAppExtras(JNIEnv* env, jclass,
                                                                                jintArray figures) {
    std::lock_guard lock(device::engineLock());
    host::getMoreAppExtras(toInts(env, figures, "getMoreAppExtras"));
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring text) {
    std::lock_guard lock(device::engineLock());
    host::ScaleMyView(toString(env, text, "ScaleMyView"));
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_setCaptions(JNIEnv*, jclass, jboolean on) {
    std::lock_guard lock(device::engineLock());
    host::setCaptions(on != 0);
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_setLanguage(JNIEnv* env, jclass, jstring code) {
    std::lock_guard lock(device::engineLock());
    host::setLanguage(toString(env, code));  // a null is said by setLanguage
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_ScaleMyView_1Global(JNIEnv*, jclass) {
    std::lock_guard lock(device::engineLock());
    demoClass::ScaleMyView_Global();
}

}  // extern "C"
