// BM_DriverQuads/<path>: what the GL driver itself costs the main thread for the stress scene's
// 8,000 sprite quads (16,000 triangles, four pictures in runs of 500), handed over in five ways
// with the vertices made beforehand, so nothing but the driver's work is measured:
//   indexed      fixed-function arrays in a buffer, indexed triangles
//   quads        fixed-function client arrays drawn as GL_QUADS (how the peer library draws)
//   shader       a GLSL program, the colour flat and the texture coordinates not perspective-corrected
//   instanced    one record per sprite, its corners made in the vertex shader
//   culled       as indexed, with every triangle culled: transform and clipping without set-up or binning
// On a software GL this is most of a frame, the floor under BM_OffscreenFrame and BM_PeerFrame alike.
// Needs an X display (xvfb-run -a), as the peer benchmarks do.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FrameCounters.h"
#include "PeerStress.h"
#include "StressContent.h"

namespace {

// Picked once in open() and kept for the scene's life. Culled has no draw method of its own: it
// takes Indexed's and differs only in the cull state set in open().
enum class Path { Indexed, Quads, Shader, Instanced, Culled };

// Needs to stay a multiple of stress::kRun, since drawFrame() draws whole runs only: 8000 / 500
// gives 16 runs, and a remainder would be left out.
constexpr int kSprites = 8000;

// 20 bytes with no padding: position at 0, texture coordinates at 8, colour at 16. The array
// pointers in the draw methods take their stride and offsets from this layout, and the colour is
// read as four separate bytes.
struct Corner {
    float x, y, u, v;
    uint32_t color;
};

// A hidden window with a compatibility context, and the scene's geometry uploaded as each path wants it.
class DriverScene {
public:
    // Sets up all state that lasts across frames, so that drawFrame() only binds pictures, hands
    // over vertices and draws. On false, `error` says why and the scene must not be drawn; the
    // destructor still releases the window and context made so far.
    bool open(Path path, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error, SDL_GetError());
        window_ = SDL_CreateWindow("driver", 0, 0, stress::kWidth, stress::kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_ || !(context_ = SDL_GL_CreateContext(window_))) return fail(error, SDL_GetError());
        path_ = path;
        // An off-screen target of the scene's size, whatever the window system gives a hidden window.
        glGenFramebuffers(1, &framebuffer_);
        // Stays bound from here on, for both drawing and reading, so the draws and the pixel read
        // in drawFrame() go to this target and not to the window.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        // Colour only, with no depth buffer: overlapping sprites blend in the order they are
        // drawn.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, stress::kWidth, stress::kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return fail(error, "no off-screen framebuffer");
        glViewport(0, 0, stress::kWidth, stress::kHeight);
        glEnable(GL_BLEND);
        // Colour is blended by source alpha, while the alpha channel uses a factor of one, so that
        // the target's alpha adds up as coverage and is not multiplied by source alpha twice.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        makePictures();
        makeGeometry();
        if (path == Path::Shader || path == Path::Instanced) {
            if (!makeProgram(path == Path::Instanced)) return fail(error, "the GLSL 1.30 program does not build here");
        } else {
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glMatrixMode(GL_PROJECTION);
            // Multiplies the current matrix, which is still the identity in a new context. It maps
            // x from 0..width and y from 0..height to -1..1 with y upwards, the same mapping the
            // GLSL programs do by hand.
            glOrtho(0, stress::kWidth, 0, stress::kHeight, -1, 1);
            glMatrixMode(GL_MODELVIEW);
        }
        if (path == Path::Culled) {
            // Both faces are culled, so the winding of the corners doesn't matter and no triangle
            // reaches the rasteriser.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT_AND_BACK);
        }
        return true;
    }

    ~DriverScene() {
        // The context goes before the window it was made for, and takes the textures, buffers,
        // program and framebuffer with it, so none is deleted by name.
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void drawFrame() {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int run = 0; run < kSprites / stress::kRun; ++run) {
            // One bind serves the whole run, as the picture of its first sprite is that of the
            // other sprites in it. Run 3, for instance, asks for the picture of sprite 1500.
            glBindTexture(GL_TEXTURE_2D, pictures_[stress::pictureOf(run * stress::kRun)]);
            const size_t first = static_cast<size_t>(run) * stress::kRun;
            switch (path_) {
                case Path::Indexed:
                case Path::Culled: drawIndexed(first); break;
                case Path::Quads: drawQuads(first); break;
                case Path::Shader: drawShader(first); break;
                case Path::Instanced: drawInstanced(first); break;
            }
        }
        GLubyte pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the rasteriser
    }

private:
    static bool fail(std::string& error, const char* why) {
        error = why;
        return false;
    }

    void makePictures() {
        glGenTextures(stress::kPictures, pictures_);
        for (int p = 0; p < stress::kPictures; ++p) {
            // One shade fills all four channels, so alpha equals the grey level, and a picture
            // with a shade below 255 is translucent and goes through real blending.
            std::vector<uint8_t> px(stress::kPictureSize * stress::kPictureSize * 4, stress::shadeOf(p));
            glBindTexture(GL_TEXTURE_2D, pictures_[p]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, stress::kPictureSize, stress::kPictureSize, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, px.data());
            // The default minifying filter expects mipmaps; with only level 0 uploaded the texture
            // would be incomplete and not sampled.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
    }

    // Each sprite turned by its own angle about its centre, as the stress scene has them mid-turn.
    void makeGeometry() {
        // Fills the data of all the paths, whichever is to be drawn: four corners, six indices and
        // six floats for each sprite. The vectors must not change afterwards, as drawQuads() gives
        // the driver pointers into corners_.
        const float half = stress::kPictureSize / 2.0f;
        const float cx[4] = {-half, half, half, -half}, cy[4] = {-half, -half, half, half};
        for (int i = 0; i < kSprites; ++i) {
            // The angle is in radians. Sprite 0 has c = 1 and s = 0, so its corner 0 lies at (x -
            // half, y - half) with texture coordinates (0, 1): y points up while v runs down the
            // picture.
            const float a = static_cast<float>(i) * 0.7f, c = std::cos(a), s = std::sin(a);
            const float x = stress::xOf(i), y = stress::yOf(i);
            for (int k = 0; k < 4; ++k)
                corners_.push_back({x + c * cx[k] - s * cy[k], y + s * cx[k] + c * cy[k], k == 1 || k == 2 ? 1.0f : 0.0f,
                                    k >= 2 ? 0.0f : 1.0f, 0xffffffffu});
            // Indices count from the start of the run, because uploadRun() puts only that run's
            // corners in the buffer. Sprite 501 is the second of its run, so b is 4 and its
            // triangles are 4, 5, 6 and 4, 6, 7.
            const uint32_t b = static_cast<uint32_t>(i % stress::kRun) * 4;
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(b + k);
            const float size = stress::kPictureSize;
            // The instance record: the sprite's turned x edge, its turned y edge, then where
            // corner 0 lands. The vertex shader adds 0 or 1 times each edge to that corner and so
            // reaches the same four points as corners_.
            for (float f : {c * size, s * size, -s * size, c * size, x - c * half + s * half, y - s * half - c * half})
                instances_.push_back(f);
        }
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        // Both bindings are left in place: the glBufferData calls and the buffer offsets in the
        // draw methods rely on them.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    }

    bool makeProgram(bool instanced) {
        // The divisor (512, 384) is half of the 1024 x 768 target, written into both vertex
        // shaders; it has to change with the scene's size.
        static const char* const cornersVs =
            "#version 130\nin vec2 pos; in vec4 col; in vec2 uv; noperspective out vec2 tuv; flat out vec4 tint;\n"
            "void main() { gl_Position = vec4(pos / vec2(512.0, 384.0) - 1.0, 0.0, 1.0); tuv = uv; tint = col; }\n";
        // The corner comes from the vertex number alone: 0, 1, 2, 3 give (0,0), (1,0), (0,1),
        // (1,1), the order a four-vertex triangle strip needs.
        static const char* const instancesVs =
            "#version 130\nin vec4 m; in vec2 t; noperspective out vec2 tuv; flat out vec4 tint;\n"
            "void main() { vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));\n"
            "  vec2 p = vec2(m.x * c.x + m.z * c.y, m.y * c.x + m.w * c.y) + t;\n"
            "  gl_Position = vec4(p / vec2(512.0, 384.0) - 1.0, 0.0, 1.0); tuv = vec2(c.x, 1.0 - c.y); tint = vec4(1.0); }\n";
        static const char* const fs =
            "#version 130\nuniform sampler2D picture; noperspective in vec2 tuv; flat in vec4 tint;\n"
            "void main() { gl_FragColor = texture2D(picture, tuv) * tint; }\n";
        GLuint program = glCreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, instanced ? instancesVs : cornersVs},
                                    std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
        }
        // The position in this list is the attribute's location, used as a bare number below and
        // in the draw methods. Binding must come before linking to take effect; names the chosen
        // vertex shader lacks are ignored.
        const char* names[] = {"pos", "col", "uv", "m", "t"};
        for (GLuint i = 0; i < 5; ++i) glBindAttribLocation(program, i, names[i]);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        // Compile results aren't asked for, since a shader that failed to compile makes the link
        // fail too.
        if (!linked) return false;
        // Stays in use for all later draws. The sampler is never set, so it keeps its initial
        // value 0, the texture unit that pictures are bound to.
        glUseProgram(program);
        if (instanced) {
            glEnableVertexAttribArray(3);
            glEnableVertexAttribArray(4);
            // A divisor of 1 moves these attributes on once per sprite instead of once per vertex,
            // so the four corners share one record.
            glVertexAttribDivisor(3, 1);
            glVertexAttribDivisor(4, 1);
        } else {
            for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        }
        return true;
    }

    // Each frame hands the driver its vertices afresh, as a game does.
    void uploadRun(size_t first) {
        // Giving the buffer new storage each time lets the driver keep the old contents for draws
        // still under way instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, stress::kRun * 4 * sizeof(Corner), &corners_[first * 4], GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, stress::kRun * 6 * sizeof(uint32_t), &indices_[first * 6], GL_STREAM_DRAW);
    }

    void drawIndexed(size_t first) {
        uploadRun(first);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // With a buffer bound, the pointer argument is a byte offset into it, so this must follow
        // uploadRun() and its binding.
        glVertexPointer(2, GL_FLOAT, sizeof(Corner), reinterpret_cast<const void*>(offsetof(Corner, x)));
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Corner), reinterpret_cast<const void*>(offsetof(Corner, color)));
        glTexCoordPointer(2, GL_FLOAT, sizeof(Corner), reinterpret_cast<const void*>(offsetof(Corner, u)));
        // Promises the driver that indices stay within 0..1999 for a run of 500; the 3000 indices
        // from makeGeometry() keep to that.
        glDrawRangeElements(GL_TRIANGLES, 0, stress::kRun * 4 - 1, stress::kRun * 6, GL_UNSIGNED_INT, nullptr);
    }

    void drawQuads(size_t first) {
        // With no buffer bound, the pointers below are real addresses in corners_, which the
        // driver reads during the draw call.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        const Corner* c = &corners_[first * 4];
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(Corner), &c->x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Corner), &c->color);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Corner), &c->u);
        glDrawArrays(GL_QUADS, 0, stress::kRun * 4);
    }

    void drawShader(size_t first) {
        uploadRun(first);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<const void*>(offsetof(Corner, x)));
        // Normalised, so that byte 255 reaches the shader as 1.0; the fixed-function colour array
        // does this by itself.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Corner),
                              reinterpret_cast<const void*>(offsetof(Corner, color)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<const void*>(offsetof(Corner, u)));
        glDrawRangeElements(GL_TRIANGLES, 0, stress::kRun * 4 - 1, stress::kRun * 6, GL_UNSIGNED_INT, nullptr);
    }

    void drawInstanced(size_t first) {
        // All 8000 records go up once a frame, with run 0, and the later runs read from the same
        // buffer. Run 0 must therefore be drawn first, as the loop in drawFrame() does.
        if (first == 0)
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
                         GL_STREAM_DRAW);
        // A record is six floats, 24 bytes, so run 1 starts at byte 12000, with its edges there
        // and its corner at 12016. Moving the pointers selects the run.
        const size_t at = first * 6 * sizeof(float);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(at));
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(at + 4 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, stress::kRun);
    }

    Path path_ = Path::Indexed;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint pictures_[stress::kPictures] = {};
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    GLuint framebuffer_ = 0, colour_ = 0;
    std::vector<Corner> corners_;
    std::vector<uint32_t> indices_;
    std::vector<float> instances_;
};

// Each benchmark opens its own scene, so state set for one path doesn't carry over to the next.
// Without a display or a working context the benchmark is skipped with the reason.
void BM_DriverQuads(benchmark::State& state, Path path) {
    if (!peer::displayAvailable()) {
        state.SkipWithError("needs an X display (run under xvfb-run -a)");
        return;
    }
    DriverScene scene;
    std::string error;
    if (!scene.open(path, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    scene.drawFrame();  // the driver compiles its shaders on the first draw
    vellum_bench::FrameCounters counters;
    // No own-work span is marked, unlike in the peer's frames: the vertices were made in open().
    for (auto _ : state) scene.drawFrame();
    counters.report(state);
}

}  // namespace

// Real time decides the iteration count and the reported rate, because a software rasteriser may
// work on other threads, whose time the main thread's CPU clock misses.
BENCHMARK_CAPTURE(BM_DriverQuads, indexed, Path::Indexed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DriverQuads, quads, Path::Quads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DriverQuads, shader, Path::Shader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DriverQuads, instanced, Path::Instanced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DriverQuads, culled, Path::Culled)->Unit(benchmark::kMillisecond)->UseRealTime();
