// build/bench/driver-first-frame: the bare driver's first frame, with no engine at all. From the start
// of main: a surfaceless ES 2 context, one textured program, a 1024 x 768 picture uploaded and drawn
// over the whole surface, finished. What the game's own first frame (`first_frame_ms`) cannot beat.
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "EglPbuffer.h"

namespace {
// A failed compile shows only at the end of main: the link fails too, glUseProgram raises
// GL_INVALID_OPERATION, and the closing glGetError turns it into exit code 1.
GLuint compile(GLenum kind, const char* text) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}
}  // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    const int width = 1024, height = 768;
    egl_test::EglPbuffer surface;
    std::string error;
    if (!surface.create(width, height, error)) {
        std::fprintf(stderr, "driver-first-frame: %s\n", error.c_str());
        return 1;
    }
    const auto opened = std::chrono::steady_clock::now();
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER,
                                    "attribute vec2 p; varying vec2 t;"
                                    "void main() { t = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                    "precision mediump float; uniform sampler2D s; varying vec2 t;"
                                    "void main() { gl_FragColor = texture2D(s, t); }"));
    // Takes effect only at the next link, so it comes before it; attribute 0 is the one fed below.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);

    std::vector<unsigned char> picture(static_cast<size_t>(width) * height * 4, 0x80);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps. With only level 0 uploaded, the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());

    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // No buffer is bound, so this is a pointer into our own memory, read at the draw call: corners
    // must live until then.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glEnableVertexAttribArray(0);
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Waits until the drawing is done; without it the clock could stop with the work merely
    // queued.
    glFinish();
    const auto drawn = std::chrono::steady_clock::now();
    // Both figures count from the start of main, so first_frame_ms includes driver_open_ms.
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::printf("driver_open_ms=%.1f first_frame_ms=%.1f\n", ms(start, opened), ms(start, drawn));
    return glGetError() == GL_NO_ERROR ? 0 : 1;
}
