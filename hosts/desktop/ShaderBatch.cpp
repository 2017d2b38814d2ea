/*
 * Lets the engine's ES 2 renderer draw inside SDL's GL context. attach loads the state functions
 * and creates the renderer's resources; after that, each draw flushes SDL's queue and runs gles_
 * between save and restore. Without a successful attach, draw returns at once.
 */
#include "desktop/ShaderBatch.h"

#include <SDL_opengl.h>

#include <cstring>
#include <memory>

#include "base/Log.h"

namespace desktop {

// What SDL's renderer expects to find as it left it: the attribute stacks of the compatibility
// context, the program and the buffer bindings, which the stacks do not hold.
struct ShaderBatch::SavedState {
    // The entry points stay fixed after load, while the integers below are overwritten by each
    // save and hold good only until the matching restore.
    decltype(&::glPushAttrib) pushAttrib = nullptr;
    decltype(&::glPopAttrib) popAttrib = nullptr;
    decltype(&::glPushClientAttrib) pushClientAttrib = nullptr;
    decltype(&::glPopClientAttrib) popClientAttrib = nullptr;
    decltype(&::glGetIntegerv) getIntegerv = nullptr;
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    PFNGLBINDBUFFERPROC bindBuffer = nullptr;
    PFNGLACTIVETEXTUREPROC activeTexture = nullptr;
    GLint program = 0, arrayBuffer = 0, indexBuffer = 0, activeUnit = GL_TEXTURE0;

    bool load() {
        auto get = [](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
            return fn != nullptr;
        };
        // The single & keeps all the lookups running after a failed one, where && would stop.
        return get(pushAttrib, "glPushAttrib") & get(popAttrib, "glPopAttrib") &
               get(pushClientAttrib, "glPushClientAttrib") & get(popClientAttrib, "glPopClientAttrib") &
               get(getIntegerv, "glGetIntegerv") & get(useProgram, "glUseProgram") &
               get(bindBuffer, "glBindBuffer") & get(activeTexture, "glActiveTexture");
    }
    void save() {
        getIntegerv(GL_CURRENT_PROGRAM, &program);
        getIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        getIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indexBuffer);
        getIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        pushAttrib(GL_ALL_ATTRIB_BITS);
        pushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    }
    // Undoes save, which must have run just before: both stacks are popped once for each push. The
    // program is set last, from the value read by save.
    void restore() {
        bindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        bindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(indexBuffer));
        popClientAttrib();
        popAttrib();
        activeTexture(static_cast<GLenum>(activeUnit));
        useProgram(static_cast<GLuint>(program));
    }
};

bool ShaderBatch::attach(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    auto saved = std::make_unique<SavedState>();
    std::string error;
    // If load fails, createResources is not called and error stays empty, which is how the warning
    // tells the two cases apart.
    if (!saved->load() || !gles_.createResources([](const char* name) { return SDL_GL_GetProcAddress(name); }, error)) {
        vellum::log::warn("the GL context cannot take the shaders (%s); drawing another way",
                          error.empty() ? "no attribute stacks" : error.c_str());
        return false;
    }
    saved_ = saved.release();
    renderer_ = renderer;
    return true;
}

// Resources are released only if attach succeeded and a context is still current, as GL calls need
// one.
ShaderBatch::~ShaderBatch() {
    if (renderer_ && SDL_GL_GetCurrentContext()) gles_.releaseResources();
    delete saved_;
}

void ShaderBatch::draw(const vellum::DrawList& list, vellum::Size design, int outputWidth, int outputHeight) {
    if (!renderer_ || list.empty()) return;
    SDL_RenderFlush(renderer_);  // SDL's clear goes first
    saved_->save();
    gles_.draw(list, design, outputWidth, outputHeight);
    saved_->restore();
}

}  // namespace desktop
