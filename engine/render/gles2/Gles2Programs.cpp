/*
 * Turns a table of GLSL sources into linked programs, one slot per kind, and sets their uniforms.
 * build() compiles and links row by row and leaves either every program or none; the setters then
 * write to whichever program is in use. build() overwrites the slots without deleting what they
 * held, so forget() or release() comes first when building again.
 */
#include "render/gles2/Gles2Programs.h"

namespace vellum::gles2 {

namespace {

// An ES context takes GLSL ES 1.00; a desktop context GLSL 1.20, where precision words mean nothing.
const char* preamble(const GlesFunctions& gl) {
    // The version directive has to lead the source, so compile() passes this string ahead of the
    // shader body.
    return gl.es ? "#version 100\n"
                   "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n"
                 : "#version 120\n#define lowp\n#define mediump\n#define highp\n";
}

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_colour;
uniform vec4 u_toClip;
uniform float u_depth;
varying vec2 v_texCoord;
varying lowp vec4 v_colour;
void main() {
    gl_Position = vec4(a_position * u_toClip.xy + u_toClip.zw, u_depth, 1.0);
    v_texCoord = a_texCoord;
    v_colour = a_colour;
}
)";

// The tinted triangles' dark colours come as one more attribute.
const char* const kTintedVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_colour;
attribute vec4 a_dark;
uniform vec4 u_toClip;
uniform float u_depth;
varying vec2 v_texCoord;
varying lowp vec4 v_colour;
varying lowp vec4 v_dark;
void main() {
    gl_Position = vec4(a_position * u_toClip.xy + u_toClip.zw, u_depth, 1.0);
    v_texCoord = a_texCoord;
    v_colour = a_colour;
    v_dark = a_dark;
}
)";

// One row per program: its kind, vertex and fragment shader.
struct ProgramSource {
    Gles2Programs::Kind kind;
    const char* vertex;
    const char* source;
};
// build() stores by `kind`, so the order of the rows does not matter, but each kind needs a row or
// its slot keeps program 0.
const ProgramSource kFragmentShaders[] = {
    {Gles2Programs::Textured, kVertexShader, R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying lowp vec4 v_colour;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_colour; }
)"},
    {Gles2Programs::Coloured, kVertexShader, R"(
varying vec2 v_texCoord;
varying lowp vec4 v_colour;
void main() { gl_FragColor = v_colour; }
)"},
    // A texel's colour runs from the dark colour (at 0) to the light one (at 1).
    {Gles2Programs::Tinted, kTintedVertexShader, R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying lowp vec4 v_colour;
varying lowp vec4 v_dark;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4((1.0 - t.rgb) * v_dark.rgb + t.rgb * v_colour.rgb, t.a * v_colour.a);
}
)"},
};

// Returns the shader's name, or 0 with `error` filled in and the failed shader already deleted, so
// the caller has only its earlier shaders to clean up.
GLuint compile(const GlesFunctions& gl, GLenum type, const char* body, std::string& error) {
    GLuint shader = gl.glCreateShader(type);
    const char* parts[2] = {preamble(gl), body};
    gl.glShaderSource(shader, 2, parts, nullptr);
    gl.glCompileShader(shader);
    GLint ok = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed, so the text is terminated even if the driver writes nothing.
        char log[1024] = {};
        gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool Gles2Programs::build(const GlesFunctions& gl, std::string& error) {
    bool ok = true;
    for (const auto& f : kFragmentShaders) {
        GLuint vertex = compile(gl, GL_VERTEX_SHADER, f.vertex, error);
        if (!vertex) {
            ok = false;
            break;
        }
        GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, f.source, error);
        if (!fragment) {
            gl.glDeleteShader(vertex);
            ok = false;
            break;
        }
        GLuint id = gl.glCreateProgram();
        gl.glAttachShader(id, vertex);
        gl.glAttachShader(id, fragment);
        // Locations take effect at linking, so they are bound before it. A name the program does
        // not use, such as a_dark in the textured one, is ignored.
        gl.glBindAttribLocation(id, kPosition, "a_position");
        gl.glBindAttribLocation(id, kTexCoord, "a_texCoord");
        gl.glBindAttribLocation(id, kColour, "a_colour");
        gl.glBindAttribLocation(id, kDark, "a_dark");
        gl.glLinkProgram(id);
        gl.glDeleteShader(vertex);  // both kept alive by the program
        gl.glDeleteShader(fragment);
        GLint linked = 0;
        gl.glGetProgramiv(id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = {};
            gl.glGetProgramInfoLog(id, sizeof log, nullptr, log);
            error = std::string("linking: ") + log;
            gl.glDeleteProgram(id);
            ok = false;
            break;
        }
        programs_[f.kind] = {id, gl.glGetUniformLocation(id, "u_toClip"), gl.glGetUniformLocation(id, "u_depth")};
        // The coloured program has no sampler and gets -1 here. glUniform1i writes to the program
        // in use, hence the glUseProgram; unit 0 is the one the renderer makes active.
        if (GLint sampler = gl.glGetUniformLocation(id, "u_texture"); sampler >= 0) {
            gl.glUseProgram(id);
            gl.glUniform1i(sampler, 0);
        }
    }
    // The row that failed has cleaned up after itself; this deletes the programs linked before it.
    if (!ok) release(gl);
    return ok;
}

void Gles2Programs::forget() {
    for (auto& p : programs_) p = {};
}

void Gles2Programs::release(const GlesFunctions& gl) {
    // Slots never filled hold 0 and are skipped, so this also serves a build that stopped halfway.
    for (auto& p : programs_)
        if (p.id) gl.glDeleteProgram(p.id);
    forget();
}

void Gles2Programs::setProjection(const GlesFunctions& gl, Kind k, float scaleX, float scaleY, float offsetX,
                                  float offsetY) const {
    // glUniform4f reaches only the program in use, so program `k` must be current, as useProgram()
    // in the renderer sees to.
    gl.glUniform4f(programs_[k].toClip, scaleX, scaleY, offsetX, offsetY);
}

void Gles2Programs::setDepth(const GlesFunctions& gl, Kind k, float z) const {
    // Also needs `k` current. The value stays with that program, so the renderer sends it again
    // for each batch.
    gl.glUniform1f(programs_[k].depth, z);
}

}  // namespace vellum::gles2
