/*
 * Gives native code its way into Java: a JNIEnv for the calling thread, static method ids looked
 * up by name and remembered, and a check that turns a Java exception into a log line. Until setVm
 * has run, env returns null. A caller such as JavaAssets::read takes an env, gets an id from a
 * bound StaticClass, makes the call, then asks failed before using the result.
 */
#include "device/JavaCalls.h"

#include <pthread.h>

#include "base/Log.h"
#include "device/JavaClasses.h"

namespace device::java {

namespace {
JavaVM* g_vm = nullptr;

// Set on each thread this library attached: the key's destructor detaches it as it ends (a thread
// that ends attached leaks in the JVM, and Android's aborts the app).
pthread_key_t g_attached;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;
void detach(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }
void makeKey() { pthread_key_create(&g_attached, detach); }

JNIEnv* attach(JavaVM* vm) {
    pthread_once(&g_keyOnce, makeKey);
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("plumwick native"), nullptr};
    JNIEnv* e = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&e), &args) != JNI_OK || !e) {
        if (vellum::log::once("java-attach")) vellum::log::error("a thread of the library could not join the JVM: its Java calls do nothing");
        return nullptr;
    }
    // Key destructors run only where the value is not null, so a thread Java made, which never
    // passes through here, is not detached by this library.
    pthread_setspecific(g_attached, vm);
    return e;
}
}  // namespace

void setVm(JavaVM* vm) { g_vm = vm; }

JNIEnv* env() {
    if (!g_vm) return nullptr;
    JNIEnv* e = nullptr;
    jint rc = g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (rc == JNI_OK) return e;
    return rc == JNI_EDETACHED ? attach(g_vm) : nullptr;
}

bool failed(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    // Cleared before logging and returning, as few JNI calls are allowed while an exception is
    // pending.
    env->ExceptionClear();
    if (vellum::log::once("java-threw:" + what)) vellum::log::error("the Java side threw in %s", what.c_str());
    return true;
}

bool StaticClass::bind(const char* classPath) {
    path_ = classPath;
    class_ = boundClass(classPath).cls;  // a missing one was logged when the library was loaded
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
    // A null id is kept too, so a missing method is searched for once and logged at most once. The
    // name alone is the key: another signature under the same name gets the first one's id.
    methods_[name] = id;
    return id;
}

}  // namespace device::java
