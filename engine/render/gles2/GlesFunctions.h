#pragma once
// The OpenGL ES 2.0 entry points the renderer calls, fetched through the host's loader (SDL's or
// EGL's), so the engine links no GL library and one build runs on a phone's ES context and on a
// desktop context alike.
#include <GLES2/gl2.h>

#include <functional>

namespace vellum::gles2 {

using ProcLoader = std::function<void*(const char* name)>;

#define VELLUM_GLES2_FUNCTIONS(X)                                                                             \
    X(glActiveTexture) X(glAttachShader) X(glBindAttribLocation) X(glBindBuffer) X(glBindTexture)              \
    X(glBlendFuncSeparate) X(glBufferData) X(glClear) X(glClearColor) X(glCompileShader) X(glCreateProgram)    \
    X(glCreateShader) X(glDeleteBuffers) X(glDepthFunc) X(glDepthMask) X(glDeleteProgram) X(glDeleteShader) X(glDeleteTextures) X(glDisable) \
    X(glDisableVertexAttribArray)                                                                              \
    X(glDrawElements) X(glEnable) X(glEnableVertexAttribArray) X(glFinish) X(glGenBuffers) X(glGenTextures)    \
    X(glGetError) X(glGetIntegerv) X(glGetProgramInfoLog) X(glGetProgramiv) X(glGetShaderInfoLog) X(glGetShaderiv)              \
    X(glGetString) X(glGetUniformLocation) X(glLinkProgram) X(glPixelStorei) X(glReadPixels) X(glShaderSource) \
    X(glTexImage2D) X(glTexParameteri) X(glUniform1f) X(glUniform1i) X(glUniform4f) X(glUseProgram) X(glVertexAttribPointer)  \
    X(glViewport)

struct GlesFunctions {
#define VELLUM_GLES2_MEMBER(name) decltype(&::name) name = nullptr;
    VELLUM_GLES2_FUNCTIONS(VELLUM_GLES2_MEMBER)
#undef VELLUM_GLES2_MEMBER

    // False with the first missing name when the context lacks one.
    bool load(const ProcLoader& loader, const char*& missing);
    // An OpenGL ES context (else a desktop one, whose shaders take another preamble).
    bool es = true;
    // 32-bit indices (ES needs an extension; desktop GL always has them).
    bool uintIndices = false;
};

}  // namespace vellum::gles2
