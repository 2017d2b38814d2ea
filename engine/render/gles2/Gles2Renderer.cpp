/*
 * Uploads a draw list's vertices, dark colours and indices in whole streams, then issues its
 * batches as GL draws, skipping state that is already set. createResources() must succeed before
 * anything draws; ready_ guards the rest. draw() resets the cached state, computes where each
 * batch's indices start, and picks either plain list order or a front-to-back pass with the depth
 * buffer. drawBatch() relies on that setup: the streams filled, toClip_ set and vertexBuffer_
 * bound. Every GL call needs the context current on the calling thread.
 */
#include "render/gles2/Gles2Renderer.h"

#include <algorithm>
#include <cstddef>

#include "base/DrawSavings.h"
#include "base/Log.h"
#include "render/BlendTable.h"

namespace vellum::gles2 {

namespace {
// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* at(size_t offset) { return reinterpret_cast<const void*>(offset); }
constexpr size_t kSmallIndexVertices = 65536;  // what 16-bit indices reach
constexpr double kUnblendedScreensForDepth = 2.0;
}  // namespace

Gles2Renderer::Gles2Renderer(PixelPolicy policy) : textures_(policy) {}

// Deletes no buffer or program: releaseResources() has to be called earlier, while the context is
// still current.
Gles2Renderer::~Gles2Renderer() = default;

bool Gles2Renderer::createResources(const ProcLoader& loader, std::string& error) {
    contextLost();  // whatever an earlier context held went with it
    const char* missing = nullptr;
    if (!gl_.load(loader, missing)) {
        error = std::string("the GL context lacks ") + (missing ? missing : "?");
        return false;
    }
    if (!programs_.build(gl_, error)) return false;
    GLuint buffers[5] = {};
    gl_.glGenBuffers(5, buffers);
    vertexBuffer_ = buffers[0];
    quadIndexBuffer_ = buffers[1];
    indexBuffer_ = buffers[2];
    wideIndexBuffer_ = buffers[3];
    darkBuffer_ = buffers[4];
    // The quads' shared pattern, 0 1 2 0 2 3, 4 5 6 4 6 7, ..., as far as 16 bits reach.
    std::vector<uint16_t> pattern(kQuadsPerDraw * 6);
    // The last quad, 16383, has base 65532 and so ends at index 65535, the largest 16 bits hold.
    for (size_t q = 0; q < kQuadsPerDraw; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                  uint16_t(base + 3)};
        std::copy(quad, quad + 6, pattern.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pattern.size() * sizeof(uint16_t)),
                     pattern.data(), GL_STATIC_DRAW);
    // Zeroed first, so a context that rejects the query counts as having no depth buffer.
    depthBits_ = 0;
    gl_.glGetIntegerv(GL_DEPTH_BITS, &depthBits_);
    // The textures need the loaded functions before recreate() can make them again on this
    // context.
    textures_.setFunctions(&gl_);
    texturesRecreated_ = textures_.recreate();
    ready_ = true;
    return true;
}

// Makes no GL deletions: the names belong to a context that is gone, and in a new one the same
// numbers could name other objects.
void Gles2Renderer::contextLost() {
    programs_.forget();
    vertexBuffer_ = quadIndexBuffer_ = indexBuffer_ = wideIndexBuffer_ = darkBuffer_ = 0;
    textures_.forgetNames();
    ready_ = false;
}

void Gles2Renderer::releaseResources() {
    if (!ready_) return;
    programs_.release(gl_);
    const GLuint buffers[5] = {vertexBuffer_, quadIndexBuffer_, indexBuffer_, wideIndexBuffer_, darkBuffer_};
    gl_.glDeleteBuffers(5, buffers);
    textures_.release();
    // Zeroes the deleted names and clears ready_, so a second release does nothing.
    contextLost();
}

void Gles2Renderer::clear(Color4B c) {
    if (!ready_) return;
    gl_.glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    gl_.glClear(GL_COLOR_BUFFER_BIT);
}

void Gles2Renderer::useProgram(Gles2Programs::Kind kind) {
    if (program_ == kind) return;
    gl_.glUseProgram(programs_.program(kind));
    // Uniforms belong to a program, so the projection is sent on every switch. toClip_ must hold
    // this frame's values by then.
    programs_.setProjection(gl_, kind, toClip_[0], toClip_[1], toClip_[2], toClip_[3]);
    program_ = kind;
}

void Gles2Renderer::useBlend(BlendMode mode) {
    const BlendFactors& f = blendFactorsOf(mode);
    // The row number identifies the blend state, which requires blendFactorsOf() to return a
    // reference into kBlendTable itself, not a copy.
    const int row = static_cast<int>(&f - kBlendTable);
    if (row == blendRow_) return;
    gl_.glBlendFuncSeparate(f.srcColor, f.dstColor, f.srcAlpha, f.dstAlpha);
    blendRow_ = row;
}

// ES 2.0 draws have no base vertex, so the attribute pointers move instead and the indices count
// from `firstVertex`. The pointers attach to the buffer bound to GL_ARRAY_BUFFER, which must be
// vertexBuffer_.
void Gles2Renderer::pointAttributes(size_t firstVertex) {
    const size_t first = firstVertex * sizeof(Vertex);
    gl_.glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(first + offsetof(Vertex, x)));
    gl_.glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(first + offsetof(Vertex, u)));
    gl_.glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              at(first + offsetof(Vertex, color)));
}

void Gles2Renderer::draw(const DrawList& list, Size design, int width, int height) {
    if (!ready_ || list.empty() || design.width <= 0 || design.height <= 0 || width <= 0 || height <= 0) return;
    gl_.glViewport(0, 0, width, height);
    for (GLenum off : {GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_CULL_FACE, GL_STENCIL_TEST}) gl_.glDisable(off);
    gl_.glEnable(GL_BLEND);
    blending_ = true;

    // The tinted batches' dark colours, beside the vertices.
    const auto& darks = list.darks();
    if (!darks.empty()) {
        gl_.glBindBuffer(GL_ARRAY_BUFFER, darkBuffer_);
        gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(darks.size() * sizeof(Color4B)), darks.data(),
                         GL_STREAM_DRAW);
    }
    const auto& vertices = list.vertices();
    // Bound after the dark colours' buffer, so that this one stays bound for pointAttributes().
    gl_.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);

    // The other batches' indices, narrowed where they fit 16 bits, in one stream each.
    smallIndices_.clear();
    wideIndices_.clear();
    for (const auto& b : list.batches()) {
        if (b.quads) continue;
        const int32_t* idx = list.indicesOf(b);
        // The limit is on the batch's own vertex count, not its place in the frame, because its
        // indices start from its first vertex. Wide batches are left out when the context lacks
        // 32-bit indices, and drawBatch() then skips them.
        if (b.vertexCount <= kSmallIndexVertices)
            smallIndices_.insert(smallIndices_.end(), idx, idx + b.indexCount);
        else if (gl_.uintIndices)
            wideIndices_.insert(wideIndices_.end(), idx, idx + b.indexCount);
    }
    if (!smallIndices_.empty()) {
        gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(smallIndices_.size() * sizeof(uint16_t)),
                         smallIndices_.data(), GL_STREAM_DRAW);
    }
    if (!wideIndices_.empty()) {
        gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, wideIndexBuffer_);
        gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(wideIndices_.size() * sizeof(uint32_t)),
                         wideIndices_.data(), GL_STREAM_DRAW);
    }
    for (GLuint a : {kPosition, kTexCoord, kColour}) gl_.glEnableVertexAttribArray(a);
    // Assumes kDark is disabled at this point, which the end of the previous draw() ensures.
    darksOn_ = false;

    // Design y runs up, as clip space does.
    toClip_[0] = 2.0f / design.width;
    toClip_[1] = 2.0f / design.height;
    toClip_[2] = toClip_[3] = -1.0f;
    // -1 matches no program or blend row, so the first batch sets both.
    program_ = blendRow_ = -1;
    texture_ = 0;
    gl_.glActiveTexture(GL_TEXTURE0);
    gl_.glBindTexture(GL_TEXTURE_2D, 0);

    const auto& batches = list.batches();
    // Worked out ahead because the front-to-back pass visits batches out of order. The size test
    // must match the one that filled the streams. Batches of 6 indices, then quads, then 12
    // indices start at 0, 6 and 6 in the small stream.
    indexAt_.clear();
    size_t smallAt = 0, wideAt = 0;
    for (const auto& b : batches) {
        indexAt_.push_back({smallAt, wideAt});
        if (!b.quads) (b.vertexCount <= kSmallIndexVertices ? smallAt : wideAt) += b.indexCount;
    }
    // The depth buffer's clear and its test on every pixel cost more than they save unless opaque
    // pixels hide a good many opaque pixels: measured on a software rasteriser, opaque runs over
    // up to two screens (the game's scenes) drew faster in order.
    if (list.unblended() <= kUnblendedScreensForDepth || !frontToBackFits(batches.size()) ||
        !drawSavings::enabled()) {
        for (size_t i = 0; i < batches.size(); ++i) drawBatch(batches[i], indexAt_[i].first, indexAt_[i].second);
    } else {
        // Each batch at a depth of its own, later ones nearer. The opaque batches front to back,
        // writing depth, so a pixel hidden by a nearer one is not filled again; then the blended
        // ones in draw order, tested but not writing, so none shows where an opaque batch drawn
        // after it covers it. Every pixel ends as drawing them all in order would leave it.
        gl_.glEnable(GL_DEPTH_TEST);
        // All of a batch shares one depth, so equal must pass for its later triangles to cover its
        // earlier ones.
        gl_.glDepthFunc(GL_LEQUAL);
        // glClear obeys the depth mask, so writing has to be on before the clear.
        gl_.glDepthMask(GL_TRUE);
        gl_.glClear(GL_DEPTH_BUFFER_BIT);
        const size_t n = batches.size();
        // Stays strictly inside -1..1: three batches get 0.5, 0 and -0.5, the last being nearest.
        auto depthOf = [n](size_t i) { return 1.0f - 2.0f * static_cast<float>(i + 1) / static_cast<float>(n + 1); };
        for (size_t i = n; i-- > 0;)
            if (batches[i].opaque) drawBatch(batches[i], indexAt_[i].first, indexAt_[i].second, depthOf(i));
        gl_.glDepthMask(GL_FALSE);
        for (size_t i = 0; i < n; ++i)
            if (!batches[i].opaque) drawBatch(batches[i], indexAt_[i].first, indexAt_[i].second, depthOf(i));
        gl_.glDepthMask(GL_TRUE);
        gl_.glDisable(GL_DEPTH_TEST);
    }
    if (darksOn_) gl_.glDisableVertexAttribArray(kDark);
}

bool Gles2Renderer::frontToBackFits(size_t batches) const {
    // Neighbouring depths must stay apart in the buffer's steps, with room for rounding.
    return depthBits_ >= 16 && static_cast<double>(batches + 1) * 4 < static_cast<double>(1u << 16);
}

void Gles2Renderer::drawBatch(const DrawList::Batch& b, size_t smallIndexAt, size_t wideIndexAt, float depth) {
    // A pixel-exact run reads each texel at its centre: the nearest texel is what filtering gives.
    const GLuint texture = b.texture ? textures_.get(*b.texture, b.pixelExact) : 0;
    // Tinting needs a texel to run between the two colours, so without a texture the batch is
    // drawn with its vertex colours alone.
    const bool tinted = b.tinted && texture;
    const auto kind = tinted ? Gles2Programs::Tinted : texture ? Gles2Programs::Textured : Gles2Programs::Coloured;
    useProgram(kind);
    programs_.setDepth(gl_, kind, depth);
    if (tinted != darksOn_) {
        tinted ? gl_.glEnableVertexAttribArray(kDark) : gl_.glDisableVertexAttribArray(kDark);
        darksOn_ = tinted;
    }
    if (tinted) {
        // The pointer call captures the buffer bound at that moment, so darkBuffer_ is bound just
        // for it and vertexBuffer_ put back for pointAttributes().
        gl_.glBindBuffer(GL_ARRAY_BUFFER, darkBuffer_);
        gl_.glVertexAttribPointer(kDark, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Color4B),
                                  at(b.firstDark * sizeof(Color4B)));
        gl_.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    }
    if (texture && texture != texture_) {
        gl_.glBindTexture(GL_TEXTURE_2D, texture);
        texture_ = texture;
    }
    // An opaque run covers what is under it: the rasteriser need not read it back.
    if (b.opaque == blending_) {
        blending_ = !b.opaque;
        if (blending_)
            gl_.glEnable(GL_BLEND);
        else
            gl_.glDisable(GL_BLEND);
    }
    useBlend(b.blend);
    if (b.quads) {
        gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
        const size_t quads = b.vertexCount / 4;
        // Each round reuses the pattern from its start and moves the vertices on: 20000 quads go
        // as 16384, then 3616 from vertex 65536 of the batch.
        for (size_t q = 0; q < quads; q += kQuadsPerDraw) {
            pointAttributes(b.firstVertex + q * 4);
            const size_t n = std::min(kQuadsPerDraw, quads - q);
            gl_.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        }
        return;
    }
    pointAttributes(b.firstVertex);
    if (b.vertexCount <= kSmallIndexVertices) {
        gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        gl_.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_SHORT,
                           at(smallIndexAt * sizeof(uint16_t)));
    } else if (gl_.uintIndices) {
        gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, wideIndexBuffer_);
        gl_.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           at(wideIndexAt * sizeof(uint32_t)));
    } else if (log::once("gles2-wide-batch")) {
        log::warn("a batch of %zu vertices needs 32-bit indices, which this context lacks; it is not drawn",
                  b.vertexCount);
    }
}

bool Gles2Renderer::readPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (!ready_ || width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * height);
    // A row is width * 4 bytes, already a multiple of 4, so no padding is added and `row` is the
    // true stride.
    gl_.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL returns the bottom row first, so output row 0 comes from row height - 1.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + row * (height - 1 - y), row, rgba.data() + row * y);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace vellum::gles2
