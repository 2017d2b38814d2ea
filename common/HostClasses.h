#pragma once
// The Java host's classes the game calls, as JNI names them (slash-separated). The phone library
// makes each a global reference once, when it is loaded: a new one goes into the table of
// hosts/device/JavaClasses.cpp too.
namespace hostclass {
inline constexpr const char* kActivity = "org/vellum/cpp/AppActivity";
inline constexpr const char* kAdActivity = "org/vellum/lib/ZentActivity";
inline constexpr const char* kSurfaceView = "org/vellum/lib/VellumGLSurfaceView";
inline constexpr const char* kBridge = "com/quillmoor/vellum/jni/AndroidJNI";
}  // namespace hostclass
