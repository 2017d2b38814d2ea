// Test-only natives of test.EglStandIn: a real OpenGL ES 2.0 context for the GL view stand-in
// (Mesa's EGL without a display), and the pixels of what was drawn read back.
#include <GLES2/gl2.h>
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "EglPbuffer.h"

namespace {
egl_test::EglPbuffer g_context;

jboolean report(bool ok, const std::string& error) {
    if (!ok) std::fprintf(stderr, "EGL stand-in: %s\n", error.c_str());
    return ok;
}
}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_test_EglStandIn_create(JNIEnv*, jclass, jint width, jint height) {
    std::string error;
    return report(g_context.create(width, height, error), error);
}

JNIEXPORT jboolean JNICALL Java_test_EglStandIn_resize(JNIEnv*, jclass, jint width, jint height) {
    std::string error;
    return report(g_context.resize(width, height, error), error);
}

JNIEXPORT void JNICALL Java_test_EglStandIn_destroy(JNIEnv*, jclass) { g_context.destroy(); }

// RGBA rows from the top.
JNIEXPORT jbyteArray JNICALL Java_test_EglStandIn_readPixels(JNIEnv* env, jclass, jint width, jint height) {
    if (!g_context.current() || width <= 0 || height <= 0) return nullptr;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * height), topDown(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + row * (height - 1 - y), row, topDown.data() + row * y);
    jbyteArray out = env->NewByteArray(static_cast<jsize>(topDown.size()));
    if (out) env->SetByteArrayRegion(out, 0, static_cast<jsize>(topDown.size()), reinterpret_cast<jbyte*>(topDown.data()));
    return out;
}

}  // extern "C"
