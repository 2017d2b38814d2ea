/*
 * Submits a recorded draw list through fixed-function OpenGL on the context SDL's renderer already
 * uses. attach checks the renderer, loads the entry points and creates three buffers, and draw
 * does nothing until it has succeeded. Each draw flushes SDL's queue, saves the GL state, uploads
 * the vertices and indices, walks the batches changing only the state that differs from the
 * previous one, and then restores what it saved. Textures come from the caller's TextureUploads
 * and are bound through SDL, so both sides work on the same texture objects.
 */
#include "desktop/GlBatch.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "base/Log.h"
#include "desktop/TextureUploads.h"
#include "render/BlendTable.h"

namespace desktop {

using vellum::BlendMode;
using vellum::Vertex;

// GL 1.1 entry points keep their prototypes' types; later ones come as the extension types.
#define GL_BATCH_CORE(X)                                                                                   \
    X(glEnable) X(glDisable) X(glGetIntegerv) X(glPushAttrib) X(glPopAttrib) X(glPushClientAttrib)        \
    X(glPopClientAttrib) X(glMatrixMode) X(glPushMatrix) X(glPopMatrix) X(glLoadIdentity) X(glOrtho)     \
    X(glScalef) X(glViewport) X(glTexEnvi) X(glEnableClientState) X(glVertexPointer) X(glColorPointer)   \
    X(glTexCoordPointer)
#define GL_BATCH_LATER(X)                                                                                  \
    X(PFNGLGENBUFFERSPROC, glGenBuffers) X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                       \
    X(PFNGLBINDBUFFERPROC, glBindBuffer) X(PFNGLBUFFERDATAPROC, glBufferData)                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate) X(PFNGLUSEPROGRAMPROC, glUseProgram)           \
    X(PFNGLDRAWRANGEELEMENTSPROC, glDrawRangeElements)

// Table of entry points fetched at run time, one pointer per name in the two lists above. The
// pointers are good for the context that was current when load ran. GlBatch owns the table through
// gl_.
struct GlBatch::Functions {
// The leading :: reaches the global prototype; inside the struct the bare name is the member being
// declared.
#define GL_BATCH_MEMBER(name) decltype(&::name) name = nullptr;
#define GL_BATCH_LATER_MEMBER(type, name) type name = nullptr;
    GL_BATCH_CORE(GL_BATCH_MEMBER)
    GL_BATCH_LATER(GL_BATCH_LATER_MEMBER)
#undef GL_BATCH_MEMBER
#undef GL_BATCH_LATER_MEMBER

    bool load() {
        bool ok = true;
// The assignment stands left of && ok, so a lookup still runs after an earlier one has failed, and
// one missing name leaves the result false.
#define GL_BATCH_LOAD(name) ok = (name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#name))) && ok;
#define GL_BATCH_LATER_LOAD(type, name) GL_BATCH_LOAD(name)
        GL_BATCH_CORE(GL_BATCH_LOAD)
        GL_BATCH_LATER(GL_BATCH_LATER_LOAD)
#undef GL_BATCH_LOAD
#undef GL_BATCH_LATER_LOAD
        return ok;
    }
};

namespace {
// While a buffer is bound, GL reads its pointer arguments as byte offsets into that buffer, so an
// offset has to travel as a pointer.
const void* at(size_t offset) { return reinterpret_cast<const void*>(offset); }
}  // namespace

// The name must match exactly, which keeps out SDL's OpenGL ES renderers along with the non-GL
// ones. A context must be current, because the lookups and glGenBuffers act on it.
bool GlBatch::attach(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return false;
    if (!SDL_GL_GetCurrentContext() || !SDL_GL_ExtensionSupported("GL_ARB_vertex_buffer_object")) return false;
    auto gl = std::make_unique<Functions>();
    if (!gl->load()) {
        vellum::log::warn("the GL context lacks what direct drawing needs; drawing through SDL's geometry calls");
        return false;
    }
    gl->glGenBuffers(1, &vertexBuffer_);
    gl->glGenBuffers(1, &indexBuffer_);
    gl->glGenBuffers(1, &quadIndexBuffer_);
    // Ownership moves to the raw pointer, which the destructor deletes. renderer_ is set last, so
    // attached() turns true only when the table and the buffer names are in place.
    gl_ = gl.release();
    renderer_ = renderer;
    return true;
}

// GL calls need a current context, so the buffers are deleted only while there is one; the
// function table is freed either way.
GlBatch::~GlBatch() {
    if (gl_ && SDL_GL_GetCurrentContext()) {
        const GLuint buffers[3] = {vertexBuffer_, indexBuffer_, quadIndexBuffer_};
        gl_->glDeleteBuffers(3, buffers);
    }
    delete gl_;
}

void GlBatch::draw(const vellum::DrawList& list, vellum::Size design, int outputWidth, int outputHeight,
                   TextureUploads& uploads) {
    if (!gl_ || list.empty()) return;
    Functions& gl = *gl_;
    SDL_RenderFlush(renderer_);  // SDL's clear goes first

    // Everything touched here is put back, so SDL's idea of the GL state stays true.
    GLint program = 0, arrayBuffer = 0, indexBuffer = 0;
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    gl.glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indexBuffer);
    gl.glPushAttrib(GL_ALL_ATTRIB_BITS);
    gl.glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // The attribute stacks hold no matrices, so each matrix has its own push. Projection comes
    // last in the list and is therefore the current matrix when glOrtho runs.
    for (GLenum m : {GL_TEXTURE, GL_MODELVIEW, GL_PROJECTION}) {
        gl.glMatrixMode(m);
        gl.glPushMatrix();
        gl.glLoadIdentity();
    }
    // Design y runs up, as GL's window coordinates do.
    gl.glOrtho(0, design.width, 0, design.height, -1, 1);
    gl.glViewport(0, 0, outputWidth, outputHeight);
    // The texture matrix stays current through the batch loop, so the glLoadIdentity and glScalef
    // there change texture coordinates and not positions.
    gl.glMatrixMode(GL_TEXTURE);
    for (GLenum off : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_ALPHA_TEST}) gl.glDisable(off);
    gl.glEnable(GL_BLEND);
    // Program 0 selects the fixed-function pipeline, where GL_MODULATE multiplies each texel by
    // the vertex colour.
    gl.glUseProgram(0);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                    GL_STREAM_DRAW);
    const auto& quadIndices = list.quadIndices();
    // The quad pattern is compared by length alone: an equal count is taken to mean equal
    // contents, so the pattern must not change without changing its size.
    if (quadIndices.size() != quadIndicesUploaded_) {
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(int32_t)),
                        quadIndices.data(), GL_STATIC_DRAW);
        quadIndicesUploaded_ = quadIndices.size();
    }
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    if (!indices.empty())
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(int32_t)),
                        indices.data(), GL_STREAM_DRAW);
    // Mirrors the element buffer binding, so neighbouring batches of the same kind skip the
    // rebind.
    GLuint boundIndices = indexBuffer_;
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    SDL_Texture* bound = nullptr;
    bool boundExact = false;
    // The scale now in the texture matrix, which may outlive the texture it was set for. An
    // untextured batch leaves it alone, and the next textured one compares against it.
    float boundW = 1, boundH = 1;
    // SDL may have left any blend factors behind, so the first batch sets them whatever its mode;
    // the Alpha below is only a starting value.
    bool haveBlend = false;
    BlendMode blend = BlendMode::Alpha;
    bool blending = true;  // enabled above
    for (const auto& b : list.batches()) {
        // A pixel-exact run samples the nearest texel; setting the filter binds the texture
        // behind SDL's back, so it is bound again after.
        SDL_Texture* texture = b.texture ? uploads.get(*b.texture, b.pixelExact) : nullptr;
        if (texture != bound || (texture && b.pixelExact != boundExact)) {
            if (bound) SDL_GL_UnbindTexture(bound);
            bound = texture;
            boundExact = b.pixelExact;
            float w = 1, h = 1;
            // SDL reports 1 by 1 for an ordinary texture and the size in texels for a rectangle
            // one. For a 256 by 128 rectangle texture the matrix turns u 0.5 into 128.
            if (texture && SDL_GL_BindTexture(texture, &w, &h) != 0) bound = nullptr;
            // Rectangle textures take texel coordinates; the list holds 0..1.
            if (bound && (w != boundW || h != boundH)) {
                gl.glLoadIdentity();
                gl.glScalef(w, h, 1);
                boundW = w;
                boundH = h;
            }
        }
        // Opaque runs cover what is under them: the rasteriser need not read it.
        if (b.opaque == blending) {
            blending = !b.opaque;
            if (blending)
                gl.glEnable(GL_BLEND);
            else
                gl.glDisable(GL_BLEND);
        }
        if (!haveBlend || b.blend != blend) {
            const vellum::BlendFactors& f = vellum::blendFactorsOf(b.blend);
            gl.glBlendFuncSeparate(f.srcColor, f.dstColor, f.srcAlpha, f.dstAlpha);
            blend = b.blend;
            haveBlend = true;
        }
        // Indices count from the batch's own first vertex, so the arrays are moved instead: with
        // firstVertex 8, index 0 reads vertex 8. This is what lets all quad batches start at
        // offset 0 of one shared index buffer. Other batches start at their firstIndex, so 12
        // becomes byte 48.
        const size_t first = b.firstVertex * sizeof(Vertex);
        gl.glVertexPointer(2, GL_FLOAT, sizeof(Vertex), at(first + offsetof(Vertex, x)));
        gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), at(first + offsetof(Vertex, color)));
        gl.glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), at(first + offsetof(Vertex, u)));
        const GLuint wanted = b.quads ? quadIndexBuffer_ : indexBuffer_;
        if (wanted != boundIndices) {
            gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, wanted);
            boundIndices = wanted;
        }
        // The range spares the driver a scan of the indices for their bounds.
        gl.glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(b.vertexCount - 1), static_cast<GLsizei>(b.indexCount),
                               GL_UNSIGNED_INT, at(b.quads ? 0 : b.firstIndex * sizeof(int32_t)));
    }
    if (bound) SDL_GL_UnbindTexture(bound);

    // Matrices are popped before glPopAttrib, which then brings back the matrix mode SDL had
    // selected.
    for (GLenum m : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
        gl.glMatrixMode(m);
        gl.glPopMatrix();
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(indexBuffer));
    gl.glPopClientAttrib();
    gl.glPopAttrib();
    gl.glUseProgram(static_cast<GLuint>(program));
}

}  // namespace desktop
