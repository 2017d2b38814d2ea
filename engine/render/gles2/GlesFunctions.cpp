/*
 * Fills the table of GL entry points from the host's loader and, once every pointer is set, asks
 * the context itself which dialect and index widths it offers.
 */
#include "render/gles2/GlesFunctions.h"

#include <cstring>

namespace vellum::gles2 {

bool GlesFunctions::load(const ProcLoader& loader, const char*& missing) {
    missing = nullptr;
#define VELLUM_GLES2_LOAD(name)                                               \
    name = reinterpret_cast<decltype(name)>(loader ? loader(#name) : nullptr); \
    if (!name && !missing) missing = #name;
    // An empty loader is not called, which would throw; it reports the first name in the list.
    VELLUM_GLES2_FUNCTIONS(VELLUM_GLES2_LOAD)
#undef VELLUM_GLES2_LOAD
    if (missing) return false;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    uintIndices = !es || (extensions && std::strstr(extensions, "GL_OES_element_index_uint"));
    return true;
}

}  // namespace vellum::gles2
