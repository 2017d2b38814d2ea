#pragma once
#include <string>

#include "render/gles2/GlesFunctions.h"

namespace vellum::gles2 {

// Vertex attribute slots, bound before linking so every program reads the vertices alike.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColour = 2, kDark = 3 };

// The shader programs of the draw list's batches: textured triangles (sprites, labels, particles
// and skeleton parts: picture times vertex colour), coloured ones (solid rects, draw nodes) and
// two-colour tinted ones (skeleton parts whose picture runs from a dark colour to the light one).
class Gles2Programs {
public:
    enum Kind { Textured, Coloured, Tinted, kKinds };

    // Compiles and links them all; false with the compiler's words on failure.
    bool build(const GlesFunctions& gl, std::string& error);
    void forget();  // the context is gone, and its programs with it
    void release(const GlesFunctions& gl);

    GLuint program(Kind k) const { return programs_[k].id; }
    // Maps design space onto clip space: clip = position * scale + offset.
    void setProjection(const GlesFunctions& gl, Kind k, float scaleX, float scaleY, float offsetX, float offsetY) const;
    // The clip-space depth of what the program draws next (0 until set).
    void setDepth(const GlesFunctions& gl, Kind k, float z) const;

private:
    struct Program {
        GLuint id = 0;
        GLint toClip = -1;
        GLint depth = -1;
    };
    Program programs_[kKinds];
};

}  // namespace vellum::gles2
