/*
 * Turns a font name, size and weight into a real font file, then lays out UTF-8 text with it,
 * giving either a size or a white texture with the glyphs in its alpha. resolve() picks the file,
 * open() keeps one handle per file, point size and style, and choose() moves to a fallback when
 * the asked font lacks letters. measure() and render() both go through openFor() and the same
 * width and height helpers, so their sizes agree. The open fonts live in the one FontLibrary and
 * last from call to call. Under Emscripten the parts that call SDL2_ttf are left out.
 */
#include "media/Font.h"

#ifndef __EMSCRIPTEN__
#include <SDL_ttf.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/Log.h"
#include "media/FileLookup.h"
#include "media/Texture.h"

namespace vellum {

namespace {

// Names the game asks for, mapped to fonts of Debian's fonts-comfortaa, fonts-dejavu-core and
// fonts-noto-ui-core. `script`: the writing system a font is shaped for (ISO 15924), when it is
// one whose letters change with their neighbours. Comfortaa's regular weight is much thinner than
// Nunito's; its bold is the nearer stand-in, so the bedtime bubble's words read at their small size.
struct InstalledFont {
    const char* name;
    const char* folder;
    const char* regular;
    const char* bold;
    const char* script = nullptr;
};
constexpr const char* kComfortaa = "/usr/share/fonts/truetype/comfortaa/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/";
// Equal regular and bold files mark a family that is heavy at either weight; choose() reads that
// to pick a bold fallback.
constexpr InstalledFont kInstalledFonts[] = {
    {"Arial Rounded MT Bold", kComfortaa, "Comfortaa-Bold.ttf", "Comfortaa-Bold.ttf"},
    {"Nunito-Regular", kComfortaa, "Comfortaa-Bold.ttf", "Comfortaa-Bold.ttf"},
    {"DejaVu Sans", kDejaVu, "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Noto Sans Devanagari UI", kNoto, "NotoSansDevanagariUI-Regular.ttf", "NotoSansDevanagariUI-Bold.ttf", "Deva"},
};
// Must be a name in kInstalledFonts: resolve() uses the entry it finds without a null check.
constexpr const char* kDefaultFont = "DejaVu Sans";
// Where a text goes whose letters the asked font does not have, in this order.
constexpr const char* kFallbackFonts[] = {"Noto Sans Devanagari UI", "DejaVu Sans"};

// Exact, case-sensitive match; null for a name not in the table.
const InstalledFont* installedFont(const std::string& name) {
    for (const auto& f : kInstalledFonts)
        if (name == f.name) return &f;
    return nullptr;
}

// Goes back from a path to its table entry, since after resolve() the file may belong to another
// font than the one asked for.
const InstalledFont* installedFontOfFile(const std::string& path) {
    for (const auto& f : kInstalledFonts)
        if (path == std::string(f.folder) + f.regular || path == std::string(f.folder) + f.bold) return &f;
    return nullptr;
}

std::string installedPath(const InstalledFont& font, bool bold) {
    return std::string(font.folder) + (bold ? font.bold : font.regular);
}

// The next code point of UTF-8 text; a byte that starts no whole sequence counts as itself.
char32_t nextCodePoint(const std::string& s, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b = byte(at);
    // The lead byte's high bits give the length: 110 is 2, 1110 is 3, 11110 is 4. A stray
    // continuation byte falls through to 1.
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is read as a single byte, which keeps the loop
    // below inside the string.
    if (at + length > s.size()) length = 1;
    // The mask keeps the lead byte's payload bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For
    // E0 A4 95 that is 0, then 0x24, then 0x24 << 6 | 0x15 = 0x915.
    char32_t cp = length == 1 ? b : b & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        // Only the lead byte is consumed when a continuation byte is wrong, so the next call
        // starts at the byte after it and no valid letter is swallowed.
        if ((byte(at + i) & 0xc0) != 0x80) {
            ++at;
            return b;
        }
        cp = cp << 6 | (byte(at + i) & 0x3f);
    }
    at += length;
    return cp;
}

#ifndef __EMSCRIPTEN__
// Whether the font draws every letter of the text (control and joiner characters need no glyph).
bool covers(TTF_Font* font, const std::string& text) {
    // nextCodePoint() moves `at` on by at least one byte, so the loop ends on malformed text too.
    // Empty text counts as covered.
    for (size_t at = 0; at < text.size();) {
        char32_t cp = nextCodePoint(text, at);
        // '\n' is among the skipped characters, so text of several lines can be checked whole.
        if (cp < 0x20 || (cp >= 0x200b && cp <= 0x200f)) continue;
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) return false;
    }
    return true;
}

#endif

bool isFile(const std::string& path) {
    // With an error code the check answers false for a path it cannot examine, where the other
    // overload would throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

#ifndef __EMSCRIPTEN__
// Rounds to the nearest whole point and never below 1: 17.5 gives 18, 0.3 gives 1.
int pointSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

int lineWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The last line takes the full font height, those before it a line skip each: height 20, skip 24
// and 3 lines give 20 + 2 * 24 = 68. `lines` must be at least 1.
int blockHeight(TTF_Font* font, size_t lines) {
    return TTF_FontHeight(font) + static_cast<int>(lines - 1) * TTF_FontLineSkip(font);
}
#endif

}  // namespace

// Returns at least one line: "" gives one empty line, and "a\n" gives "a" and an empty one, so a
// trailing line end adds height.
std::vector<std::string> splitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) return lines;
        start = nl + 1;
    }
}

std::vector<std::string> FontLibrary::fallbacks() { return {std::begin(kFallbackFonts), std::end(kFallbackFonts)}; }

FontLibrary& FontLibrary::instance() {
    static FontLibrary* library = new FontLibrary();  // fonts stay open for the process
    return *library;
}

FontLibrary::Face FontLibrary::resolve(const std::string& name, bool bold) {
    // A font shipped with the assets wins over the installed stand-in.
    for (const char* suffix : {"", ".ttf", ".otf"}) {
        std::string candidate = name + suffix;
        // A bare name is looked up only if it already ends in a font extension; "Nunito-Regular"
        // is first tried as "Nunito-Regular.ttf".
        bool fontFile = candidate.ends_with(".ttf") || candidate.ends_with(".otf");
        if (auto path = fontFile ? FileLookup::instance().fullPath(candidate) : std::nullopt)
            return {*path, bold};
    }
    const InstalledFont* font = installedFont(name);
    if (!font || !isFile(installedPath(*font, false))) {
        if (log::once("font " + name))
            log::warn("font \"%s\" is not installed; labels in it use %s", name.c_str(), kDefaultFont);
        // The regular file was checked only for the asked font; the default's own files are
        // checked below, and without them the returned Face is empty.
        font = installedFont(kDefaultFont);
    }
    std::string regular = installedPath(*font, false), boldFile = installedPath(*font, true);
    // A real bold file needs no emboldening; the regular one carries `bold` on, so that open()
    // thickens it.
    if (bold && isFile(boldFile)) return {boldFile, false};
    if (!isFile(regular)) return {};
    return {regular, bold};
}

#ifndef __EMSCRIPTEN__
// Measured and drawn with SDL2_ttf (the browser's canvas does it in web/FontCanvas.cpp).
_TTF_Font* FontLibrary::open(const std::string& name, float size, bool bold) {
    if (!ttfReady_) {
        // SDL2_ttf may already be running, started elsewhere. A failed start is not remembered, so
        // the next call tries again.
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            if (log::once("TTF_Init")) log::error("cannot start SDL2_ttf: %s; labels have no text", TTF_GetError());
            return nullptr;
        }
        ttfReady_ = true;
    }
    Face face = resolve(name, bold);
    if (face.file.empty()) {
        if (log::once("no font file")) log::error("no font file is installed; labels have no text");
        return nullptr;
    }
    int pt = pointSize(size);
    // Keyed by file, not name, so names that resolve to one file share a handle. The style is set
    // on the handle itself, hence the separate "|b" entry for an emboldened one.
    std::string key = face.file + "|" + std::to_string(pt) + (face.emboldened ? "|b" : "");
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(face.file.c_str(), pt);
    if (!font) {
        if (log::once("font file " + face.file))
            log::error("cannot open font %s: %s", face.file.c_str(), TTF_GetError());
    } else {
        if (face.emboldened) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        const InstalledFont* installed = installedFontOfFile(face.file);
        if (installed && installed->script) TTF_SetFontScriptName(font, installed->script);
    }
    // A failure is stored as null too, so a file that would not open is not tried again for every
    // label.
    open_[key] = font;
    return font;
}

FontLibrary::Choice FontLibrary::choose(const std::string& text, const std::string& name, float size, bool bold) {
    TTF_Font* font = open(name, size, bold);
    // With no font at all the asked name goes back, marked as not covering the text.
    if (!font || covers(font, text)) return {name, bold, font != nullptr};
    // A face that is bold by name ("Arial Rounded MT Bold") falls back to a bold face.
    const InstalledFont* asked = installedFont(name);
    bool heavy = bold || (asked && std::strcmp(asked->regular, asked->bold) == 0);
    for (const char* fallback : kFallbackFonts) {
        const InstalledFont* f = installedFont(fallback);
        // A missing fallback is passed over here, as open() would have resolve() put the default
        // font in its place.
        if (fallback == name || !isFile(installedPath(*f, false))) continue;
        if (TTF_Font* other = open(fallback, size, heavy); other && covers(other, text)) return {fallback, heavy, true};
    }
    if (log::once("letters " + name))
        log::warn("font \"%s\" and the installed fallbacks lack letters of \"%s\"", name.c_str(), text.c_str());
    return {name, bold, false};
}

_TTF_Font* FontLibrary::openFor(const std::string& text, const std::string& name, float size, bool bold) {
    Choice c = choose(text, name, size, bold);
    // After a successful choice this finds the handle choose() has just opened in the cache.
    return open(c.name, size, c.bold);
}

FontLibrary::TextFace FontLibrary::faceFor(const std::string& text, const std::string& name, float size, bool bold) {
    Choice c = choose(text, name, size, bold);
    return {resolve(c.name, c.bold).file, c.allLetters};
}

Size FontLibrary::measure(const std::string& text, const std::string& name, float size, bool bold) {
    TTF_Font* font = openFor(text, name, size, bold);
    if (!font) return {};
    // Empty text still measures one line high, with width 0.
    auto lines = splitTextLines(text);
    int width = 0;
    for (auto& line : lines) width = std::max(width, lineWidth(font, line));
    return {static_cast<float>(width), static_cast<float>(blockHeight(font, lines.size()))};
}

Texture* FontLibrary::render(const std::string& text, const std::string& name, float size, bool bold,
                             TextHAlignment align) {
    TTF_Font* font = openFor(text, name, size, bold);
    if (!font || text.empty()) return nullptr;
    auto lines = splitTextLines(text);
    std::vector<int> widths;
    int width = 0;
    for (auto& line : lines) {
        widths.push_back(lineWidth(font, line));
        width = std::max(width, widths.back());
    }
    int height = blockHeight(font, lines.size());
    // Text of nothing but line ends has height but no width, so it gets no texture.
    if (width <= 0 || height <= 0) return nullptr;

    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    // Clear pixels are white as well, so filtering at glyph edges blends white with white and
    // leaves no dark fringe.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but keeps its place, because y0 comes from the line's index.
        if (widths[i] == 0) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) continue;
        // RGBA32 fixes the byte order on any machine, which puts alpha at byte 3 of each pixel.
        SDL_Surface* line = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!line) continue;
        // Centring rounds down: a 41-pixel line in a width of 100 starts at 59 / 2 = 29.
        int x0 = align == TextHAlignment::Left    ? 0
                 : align == TextHAlignment::Right ? width - widths[i]
                                                  : (width - widths[i]) / 2;
        int y0 = static_cast<int>(i) * TTF_FontLineSkip(font);
        const auto* src = static_cast<const uint8_t*>(line->pixels);
        // Clipped to the buffer, as a rendered surface may be larger than the measured size.
        for (int y = 0; y < line->h && y0 + y < height; ++y)
            for (int x = 0; x < line->w && x0 + x < width; ++x) {
                uint8_t a = src[y * line->pitch + x * 4 + 3];
                uint8_t& dst = rgba[(static_cast<size_t>(y0 + y) * width + x0 + x) * 4 + 3];
                dst = std::max(dst, a);  // lines whose ascenders reach into the line above
            }
        SDL_FreeSurface(line);
    }
    return Texture::createWithPixels(width, height, std::move(rgba), "text \"" + text + "\"");
}

#endif

}  // namespace vellum
