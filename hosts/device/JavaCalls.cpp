#include "device/JavaCalls.h"

#include "base/Log.h"

namespace device::java {

namespace {
JavaVM* g_vm = nullptr;
}

void setVm(JavaVM* vm) { g_vm = vm; }

JNIEnv* env() {
    if (!g_vm) return nullptr;
    JNIEnv* e = nullptr;
    jint rc = g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED && g_vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
    return e;
}

bool failed(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    if (vellum::log::once("java-threw:" + what)) vellum::log::error("the Java side threw in %s", what.c_str());
    return true;
}

bool StaticClass::bind(JNIEnv* env, const char* classPath) {
    path_ = classPath;
    if (class_) return true;
    jclass local = env->FindClass(classPath);
    if (!local) {
        env->ExceptionClear();
        vellum::log::error("Java class %s not found: the library goes on without it", classPath);
        return false;
    }
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return class_ != nullptr;
}

jmethodID StaticClass::method(JNIEnv* env, const char* name, const char* signature) {
    if (!class_) return nullptr;
    auto it = methods_.find(name);
    if (it != methods_.end()) return it->second;
    jmethodID id = optionalMethod(env, name, signature);
    if (!id) vellum::log::error("Java method %s.%s%s not found: the library goes on without it", path_.c_str(), name, signature);
    return id;
}

jmethodID StaticClass::optionalMethod(JNIEnv* env, const char* name, const char* signature) {
    if (!class_) return nullptr;
    auto it = methods_.find(name);
    if (it != methods_.end()) return it->second;
    jmethodID id = env->GetStaticMethodID(class_, name, signature);
    if (!id) env->ExceptionClear();  // NoSuchMethodError
    methods_[name] = id;
    return id;
}

}  // namespace device::java
