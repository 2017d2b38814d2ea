#pragma once
// Every Java class the library calls, made a global reference once, in JNI_OnLoad: there the
// class loader is the one that loaded the library (the app's), whereas FindClass on a thread the
// library started itself sees only the system's classes. A class the app lacks costs one log line
// when the library is loaded; every call into it does nothing.
#include <jni.h>

namespace device::java {

// Binds the table's classes; later calls (a second load of the library) change nothing.
void bindClasses(JNIEnv* env);

struct BoundClass {
    bool known = false;     // one of the table's classes
    jclass cls = nullptr;   // null: not known, or missing on the Java side
};
BoundClass boundClass(const char* classPath);

}  // namespace device::java
