// The library's face to the Java host: JNI_OnLoad, the host channel over JNI, and the native
// methods of the host's bridge class, which the activity's thread calls (each waits for a frame
// being drawn to end). Nulls from Java never crash: a null string is "no number", a null array an
// empty list.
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

namespace {

JavaVM* g_vm = nullptr;

JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED && g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    return env;
}

class JniHostChannel : public HostChannel {
public:
    void callStaticVoid(const char* classPath, const char* method, const char* signature) override {
        JNIEnv* env = currentEnv();
        if (!env) return;
        jclass cls = env->FindClass(classPath);
        if (!cls) {
            env->ExceptionClear();
            vellum::log::debug("host class %s not found", classPath);
            return;
        }
        jmethodID id = env->GetStaticMethodID(cls, method, signature);
        if (!id) {
            env->ExceptionClear();
            vellum::log::debug("host method %s.%s not found", classPath, method);
        } else {
            env->CallStaticVoidMethod(cls, id);
            if (env->ExceptionCheck()) env->ExceptionClear();
        }
        env->DeleteLocalRef(cls);
    }
};

std::optional<std::string> toString(JNIEnv* env, jstring s) {
    if (!env || !s) return std::nullopt;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return std::nullopt;
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!env || !array) return out;
    jsize n = env->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        if (auto s = toString(env, element)) out.push_back(*s);
        else out.emplace_back();  // a null element reads as an empty text
        if (element) env->DeleteLocalRef(element);
    }
    return out;
}

std::vector<int> toInts(JNIEnv* env, jintArray array) {
    std::vector<int> out;
    if (!env || !array) return out;
    jsize n = env->GetArrayLength(array);
    out.resize(static_cast<size_t>(n));
    if (n > 0) env->GetIntArrayRegion(array, 0, n, reinterpret_cast<jint*>(out.data()));
    return out;
}

// The device's language as the Java side knows it: java.util.Locale.getDefault().toLanguageTag().
std::optional<std::string> javaDefaultLanguage() {
    JNIEnv* env = currentEnv();
    if (!env) return std::nullopt;
    jclass localeClass = env->FindClass("java/util/Locale");
    if (!localeClass) {
        env->ExceptionClear();
        return std::nullopt;
    }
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
    env->DeleteLocalRef(localeClass);
    return tag;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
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
    host::getMoreAppImgPath(toStrings(env, paths), toStrings(env, urls));
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_getMoreAppBtnImgPath(JNIEnv* env, jclass,
                                                                                    jobjectArray paths,
                                                                                    jobjectArray urls) {
    std::lock_guard lock(device::engineLock());
    host::getMoreAppBtnImgPath(toStrings(env, paths), toStrings(env, urls));
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_getMoreAppExtras(JNIEnv* env, jclass,
                                                                                jintArray figures) {
    std::lock_guard lock(device::engineLock());
    host::getMoreAppExtras(toInts(env, figures));
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring text) {
    std::lock_guard lock(device::engineLock());
    host::ScaleMyView(toString(env, text));
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_setCaptions(JNIEnv*, jclass, jboolean on) {
    std::lock_guard lock(device::engineLock());
    host::setCaptions(on != 0);
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_setLanguage(JNIEnv* env, jclass, jstring code) {
    std::lock_guard lock(device::engineLock());
    host::setLanguage(toString(env, code));
}

JNIEXPORT void JNICALL Java_com_quillmoor_vellum_jni_AndroidJNI_ScaleMyView_1Global(JNIEnv*, jclass) {
    std::lock_guard lock(device::engineLock());
    demoClass::ScaleMyView_Global();
}

}  // extern "C"
