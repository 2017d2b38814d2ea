// Labels measured and drawn with SDL2_ttf from the font files FontLibrary::resolve finds.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "media/Font.h"
#include "media/Texture.h"

namespace vellum {

namespace {

// SDL2_ttf opens fonts at whole point sizes, so 12.4 becomes 12, and zero or a negative size
// becomes 1.
int pointSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// An empty line and one that cannot be sized both count as 0, the width at which render() passes a
// line over.
int lineWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Needs `lines` of 1 or more, since the unsigned subtraction wraps at 0; splitTextLines() meets
// that even for empty text.
int blockHeight(TTF_Font* font, size_t lines) {
    return TTF_FontHeight(font) + static_cast<int>(lines - 1) * TTF_FontLineSkip(font);
}

}  // namespace

_TTF_Font* FontLibrary::open(const std::string& name, float size, bool bold) {
    if (!ttfReady_) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            if (log::once("TTF_Init")) log::error("cannot start SDL2_ttf: %s; labels have no text", TTF_GetError());
            return nullptr;
        }
        // Set only once SDL2_ttf runs, so later calls skip the check and a failed start is tried
        // again.
        ttfReady_ = true;
    }
    Face face = resolve(name, bold);
    if (face.file.empty()) {
        if (log::once("no font file")) log::error("no font file is installed; labels have no text");
        return nullptr;
    }
    int pt = pointSize(size);
    // The rounded size goes into the key: 12.1 and 12.4 share one handle.
    std::string key = face.file + "|" + std::to_string(pt) + (face.emboldened ? "|b" : "");
    // The entry found may be null, from an earlier failure, and is returned as such without
    // another attempt.
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(face.file.c_str(), pt);
    if (!font) {
        if (log::once("font file " + face.file))
            log::error("cannot open font %s: %s", face.file.c_str(), TTF_GetError());
    } else if (face.emboldened) {
        // Changes the handle for everyone who gets it from the cache, which is why the key tells
        // emboldened fonts apart.
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    open_[key] = font;
    return font;
}

Size FontLibrary::measure(const std::string& text, const std::string& name, float size, bool bold) {
    TTF_Font* font = open(name, size, bold);
    if (!font) return {};
    auto lines = splitTextLines(text);
    // The widest line sets the width, so a short line never narrows the block.
    int width = 0;
    for (auto& line : lines) width = std::max(width, lineWidth(font, line));
    return {static_cast<float>(width), static_cast<float>(blockHeight(font, lines.size()))};
}

Texture* FontLibrary::render(const std::string& text, const std::string& name, float size, bool bold,
                             TextHAlignment align) {
    TTF_Font* font = open(name, size, bold);
    if (!font || text.empty()) return nullptr;
    auto lines = splitTextLines(text);
    std::vector<int> widths;
    int width = 0;
    for (auto& line : lines) {
        // Kept per line, as the loop below needs each width again to align its line within the
        // widest.
        widths.push_back(lineWidth(font, line));
        width = std::max(width, widths.back());
    }
    int height = blockHeight(font, lines.size());
    if (width <= 0 || height <= 0) return nullptr;

    // Four bytes per pixel; the cast makes the product size_t from the first factor on, so a large
    // label does not overflow int.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (widths[i] == 0) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        // A line that fails to render is left clear while the others are still drawn.
        if (!glyphs) continue;
        SDL_Surface* line = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!line) continue;
        int x0 = align == TextHAlignment::Left    ? 0
                 : align == TextHAlignment::Right ? width - widths[i]
                                                  : (width - widths[i]) / 2;
        int y0 = static_cast<int>(i) * TTF_FontLineSkip(font);
        const auto* src = static_cast<const uint8_t*>(line->pixels);
        // Both bounds matter: the surface limits what is read, the buffer what is written.
        for (int y = 0; y < line->h && y0 + y < height; ++y)
            for (int x = 0; x < line->w && x0 + x < width; ++x) {
                // Rows are stepped by pitch, which can be more than w * 4 when the surface pads
                // them.
                uint8_t a = src[y * line->pitch + x * 4 + 3];
                uint8_t& dst = rgba[(static_cast<size_t>(y0 + y) * width + x0 + x) * 4 + 3];
                dst = std::max(dst, a);  // lines whose ascenders reach into the line above
            }
        SDL_FreeSurface(line);
    }
    return Texture::createWithPixels(width, height, std::move(rgba), "text \"" + text + "\"");
}

}  // namespace vellum
