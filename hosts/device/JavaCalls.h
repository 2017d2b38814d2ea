#pragma once
// Calls from the library into the phone's Java side. Classes come from the table bound when the
// library was loaded (JavaClasses.h); a method the class lacks, or one that throws, costs one log
// line and the call does nothing.
#include <jni.h>

#include <map>
#include <string>

namespace device::java {

void setVm(JavaVM* vm);
// The calling thread's environment, attaching the thread if it is not yet (and detaching it again
// when it ends); null without a VM.
JNIEnv* env();
// Clears a pending exception; true (and one log line per `what`) if there was one.
bool failed(JNIEnv* env, const std::string& what);

class StaticClass {
public:
    StaticClass() = default;
    StaticClass(const StaticClass&) = delete;
    StaticClass& operator=(const StaticClass&) = delete;

    // The class of that path bound at load; false when the Java side lacks it.
    bool bind(const char* classPath);
    bool bound() const { return class_ != nullptr; }
    jclass get() const { return class_; }
    const std::string& path() const { return path_; }
    // The static method, or null (logged once) when the class has no such method.
    jmethodID method(JNIEnv* env, const char* name, const char* signature);
    // A method a Java side may or may not have: null, and nothing said, when it has not.
    jmethodID optionalMethod(JNIEnv* env, const char* name, const char* signature);

private:
    jclass class_ = nullptr;
    std::string path_;
    std::map<std::string, jmethodID> methods_;  // null: looked up and missing
};

// A local reference released at the end of the scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject o) : env_(env), o_(o) {}
    ~LocalRef() {
        if (o_) env_->DeleteLocalRef(o_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return o_; }

private:
    JNIEnv* env_;
    jobject o_;
};

}  // namespace device::java
