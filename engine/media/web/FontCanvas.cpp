// Labels measured and drawn by the browser's canvas, from the same font files as on the desktop
// (the page loads every font file of the asset pack as a font face named by its asset name). The
// pack's fallbacks follow the asked face in the canvas's font list, so the browser takes
// letters the face lacks (Devanagari in a Latin face) from them, shaped as they should be.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Log.h"
#include "media/Font.h"
#include "media/Texture.h"

namespace {

// Width of one line and the first face's ascent and descent at `px` pixels; false when the page
// has no face for the first file. `files`: the face and its fallbacks, one path a line.
// clang-format off
EM_JS(int, web_font_metrics, (const char* files, int px, int bold, const char* line, float* out), {
    const host = Module.plumwickFonts;
    const font = host && host.font(UTF8ToString(files), px, bold);
    if (!font) return 0;
    const ctx = host.context();
    ctx.font = font;
    const m = ctx.measureText(UTF8ToString(line));
    HEAPF32[(out >> 2) + 0] = m.width;
    HEAPF32[(out >> 2) + 1] = m.fontBoundingBoxAscent;
    HEAPF32[(out >> 2) + 2] = m.fontBoundingBoxDescent;
    return 1;
});

// Draws `line` in white at (x, baseline) into a width x height canvas cleared first when `clear`,
// and, when `rgba` is set, copies the canvas's alpha into its pixels' alpha.
EM_JS(void, web_font_draw, (const char* files, int px, int bold, const char* line, int width, int height, float x,
                            float baseline, int clear, unsigned char* rgba), {
    const host = Module.plumwickFonts;
    const ctx = host.context(width, height, clear);
    ctx.font = host.font(UTF8ToString(files), px, bold);
    ctx.fillStyle = "#fff";
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "left";
    if (line) ctx.fillText(UTF8ToString(line), x, baseline);
    if (rgba) {
        const pixels = ctx.getImageData(0, 0, width, height).data;
        for (let i = 3; i < pixels.length; i += 4) HEAPU8[rgba + i] = pixels[i];
    }
});
// clang-format on

struct Metrics {
    float width = 0, ascent = 0, descent = 0;
};

int pixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

}  // namespace

namespace vellum {

namespace {

// The face's file and then its fallbacks', one a line, as the page's font list takes them.
std::string fontList(const FontLibrary::Face& face, bool bold) {
    std::string files = face.file;
    for (const auto& name : FontLibrary::fallbacks()) {
        std::string file = FontLibrary::instance().resolve(name, bold).file;
        if (!file.empty() && ("\n" + files + "\n").find("\n" + file + "\n") == std::string::npos) files += "\n" + file;
    }
    return files;
}

bool metrics(const FontLibrary::Face& face, const std::string& files, int px, const std::string& line, Metrics& m) {
    float out[3] = {0, 0, 0};
    if (!web_font_metrics(files.c_str(), px, face.emboldened, line.c_str(), out)) {
        if (log::once("canvas font " + face.file)) log::error("the page has no font face for %s; labels in it have no text", face.file.c_str());
        return false;
    }
    m = {out[0], out[1], out[2]};
    return true;
}

// As the desktop measures: whole pixels, the block one line height plus a line skip per extra line.
struct Block {
    std::string files;  // the face and its fallbacks
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0, height = 0, ascent = 0, lineSkip = 0;
};

bool layout(const std::string& text, const std::string& name, float size, bool bold, FontLibrary::Face& face,
            Block& b) {
    face = FontLibrary::instance().resolve(name, bold);
    if (face.file.empty()) {
        if (log::once("no font file")) log::error("no font file is in the asset pack; labels have no text");
        return false;
    }
    int px = pixelSize(size);
    b.files = fontList(face, bold);
    b.lines = splitTextLines(text);
    for (auto& line : b.lines) {
        Metrics m;
        if (!metrics(face, b.files, px, line, m)) return false;
        b.widths.push_back(line.empty() ? 0 : static_cast<int>(std::lround(m.width)));
        b.width = std::max(b.width, b.widths.back());
        b.ascent = static_cast<int>(std::ceil(m.ascent));
        b.lineSkip = b.ascent + static_cast<int>(std::ceil(m.descent));
    }
    b.height = b.lineSkip * static_cast<int>(b.lines.size());
    return true;
}

}  // namespace

// The browser takes each letter the face lacks from the fallbacks in the font list.
FontLibrary::TextFace FontLibrary::faceFor(const std::string&, const std::string& name, float, bool bold) {
    return {resolve(name, bold).file, true};
}

Size FontLibrary::measure(const std::string& text, const std::string& name, float size, bool bold) {
    Face face;
    Block b;
    if (!layout(text, name, size, bold, face, b)) return {};
    return {static_cast<float>(b.width), static_cast<float>(b.height)};
}

Texture* FontLibrary::render(const std::string& text, const std::string& name, float size, bool bold,
                             TextHAlignment align) {
    Face face;
    Block b;
    if (text.empty() || !layout(text, name, size, bold, face, b) || b.width <= 0 || b.height <= 0) return nullptr;
    std::vector<uint8_t> rgba(static_cast<size_t>(b.width) * b.height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    int px = pixelSize(size);
    web_font_draw(b.files.c_str(), px, face.emboldened, nullptr, b.width, b.height, 0, 0, 1, nullptr);
    for (size_t i = 0; i < b.lines.size(); ++i) {
        int x = align == TextHAlignment::Left    ? 0
                : align == TextHAlignment::Right ? b.width - b.widths[i]
                                                 : (b.width - b.widths[i]) / 2;
        bool last = i + 1 == b.lines.size();
        web_font_draw(b.files.c_str(), px, face.emboldened, b.lines[i].c_str(), b.width, b.height,
                      static_cast<float>(x), static_cast<float>(static_cast<int>(i) * b.lineSkip + b.ascent), 0,
                      last ? rgba.data() : nullptr);
    }
    return Texture::createWithPixels(b.width, b.height, std::move(rgba), "text \"" + text + "\"");
}

}  // namespace vellum
