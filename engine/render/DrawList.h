#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/PodBuffer.h"
#include "render/Renderer.h"

namespace vellum {

// A frame's geometry as a backend submits it. Triangles arriving one after another with the same
// texture and blend mode merge into one batch, so a particle system or a row of the same picture
// costs one draw call. Positions stay in design space; the backend maps them to its surface.
// With the draw savings on (base/DrawSavings.h), quads that cannot be seen (at opacity 0, or
// wholly outside the viewport) are left out, and quads that cover what is under them with their
// own colour go in runs of their own that the backend draws with blending off, and quads that
// sample each texel's centre once per pixel go in runs the backend samples without filtering.
class DrawList : public Renderer {
public:
    struct Batch {
        const Texture* texture = nullptr;  // null: untextured (solid colour)
        BlendMode blend = BlendMode::Alpha;
        // Nothing but quads of an opaque picture (or a solid colour) at full opacity in the
        // normal alpha mode: blending them would give their own colour, so the backend draws
        // the batch with blending off and the rasteriser reads nothing back.
        bool opaque = false;
        // Nothing but textured quads drawn one texel to one device pixel, upright, on whole pixels
        // and whole texels (flips allowed): every pixel centre falls on a texel centre, where
        // linear filtering reads that texel alone, so the backend may sample the nearest texel.
        bool pixelExact = false;
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;  // indices count from the batch's first vertex
        // Nothing but quads: the indices are the same for every such batch (quadIndices), and
        // none are stored for it; firstIndex is then unused.
        bool quads = false;
        // Two-colour tinted: darks() holds one dark colour per vertex from firstDark on. A
        // backend that does not tint so draws the vertices as they are.
        bool tinted = false;
        size_t firstDark = 0;
    };

    // What the list holds this frame.
    struct Stats {
        size_t quads = 0;           // in the list
        size_t unblendedQuads = 0;  // of them, in opaque batches
        size_t culledQuads = 0;     // left out as unseen
        size_t exactQuads = 0;      // of them, in pixel-exact batches
        // The area the geometry covers on screen, in design-space units (collectArea only), and
        // of it the area drawn with blending on.
        double coveredArea = 0;
        double blendedArea = 0;
        // The area of the opaque batches, summed whether collectArea is on or not.
        double unblendedArea = 0;
    };

    DrawList();

    void drawTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount) override;
    void drawTintedTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, const Color4B* darks,
                             size_t vertexCount, const uint16_t* indices, size_t indexCount) override;

    // Empties the list for the next frame; the buffers keep their capacity.
    void clear();
    bool empty() const { return batches_.empty(); }
    size_t drawCalls() const { return batches_.size(); }
    size_t triangleCount() const { return indexTotal_ / 3; }

    // The design space the output shows: quads wholly outside it are left out. Until set, none are.
    // With the output's size in device pixels (the design space stretched over it), quads that
    // map one texel to one pixel are found (see Batch::pixelExact); without it, none are.
    void setViewport(Size design, int pixelWidth = 0, int pixelHeight = 0);
    // Sums the area covered, for the overdraw figure (a few multiplications a quad or triangle).
    void setCollectArea(bool on) { collectArea_ = on; }
    const Stats& stats() const { return stats_; }
    // The area covered over the viewport's: how many screens of pixels the rasteriser fills.
    double overdraw() const;
    // The same for the blended batches alone: how many screens of pixels the rasteriser blends.
    double blended() const;
    // The same for the opaque batches: over one screen, some of their pixels hide others.
    double unblended() const;

    const std::vector<Batch>& batches() const { return batches_; }
    const PodBuffer<Vertex>& vertices() const { return vertices_; }
    // The dark colours of the tinted batches.
    const PodBuffer<Color4B>& darks() const { return darks_; }
    // The stored indices of the batches that are not quads only.
    const PodBuffer<int32_t>& indices() const { return indices_; }
    // A batch's indexCount indices, whichever kind it is.
    const int32_t* indicesOf(const Batch& b) const;
    // The quads' pattern (0 1 2 0 2 3, then 4 5 6 4 6 7, ...), at least as long as any quad
    // batch's indices; kept across frames, so a backend may upload it only when it grows.
    const PodBuffer<int32_t>& quadIndices() const { return quadPattern_; }

    void drawQuad(const Texture* texture, BlendMode blend, const AffineTransform& toWorld, const Rect& r,
                  const Rect& uv, Color4B color, bool flipX = false, bool flipY = false) override;

private:
    // The batch the next geometry with this texture, blend mode, opacity and tint joins; a new
    // one is of the kind asked and starts at `firstVertex`.
    Batch& batchFor(const Texture* texture, BlendMode blend, bool opaque, bool quads, size_t firstVertex,
                    bool tinted = false, bool pixelExact = false);
    // Of a picture with an opaque interior (Texture::opaqueInterior), the quad in pieces: its
    // interior unblended, its edges blended. False, adding nothing, when it shows none of it.
    bool drawSplit(const Texture& texture, const AffineTransform& toWorld, const Rect& r, const Rect& uv,
                   Color4B color, bool flipX, bool flipY);
    // The quad whose corners are the last four vertices, into its batch (or out, if unseen).
    void addQuad(const Texture* texture, BlendMode blend, bool opaque);
    static bool inRange(const uint16_t* indices, size_t indexCount, size_t vertexCount);
    void appendTriangles(Batch& b, const Texture* texture, const Vertex* vertices, size_t vertexCount,
                         const uint16_t* indices, size_t indexCount);
    void extendQuadPattern();
    bool offScreen(const Vertex* corners) const;
    double onScreenArea(const Vertex* corners) const;
    bool pixelExact(const Vertex* corners, const Texture& texture) const;

    PodBuffer<Vertex> vertices_;
    PodBuffer<Color4B> darks_;
    PodBuffer<int32_t> indices_;
    PodBuffer<int32_t> quadPattern_;
    size_t indexTotal_ = 0;
    std::vector<Batch> batches_;
    Stats stats_;
    Size viewport_;
    float pixelsX_ = 0, pixelsY_ = 0;  // device pixels per design unit; 0: not known
    bool savings_ = true;  // the switch as it was when the frame began
    bool collectArea_ = false;
};

}  // namespace vellum
