#include "media/Font.h"

#ifndef __EMSCRIPTEN__
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/Log.h"
#include "media/FileLookup.h"
#include "media/Texture.h"

namespace vellum {

namespace {

// Names the game asks for, mapped to the pack's copies of fonts from Debian's fonts-comfortaa,
// fonts-dejavu-core and fonts-noto-ui-core (the pack's generator puts them in fonts/). `script`:
// the writing system a font is shaped for (ISO 15924), when it is one whose letters change with
// their neighbours. Comfortaa's regular weight is much thinner than Nunito's; its bold is the
// nearer stand-in, so the bedtime bubble's words read at their small size.
struct PackFont {
    const char* name;
    const char* regular;
    const char* bold;
    const char* script = nullptr;
};
constexpr PackFont kPackFonts[] = {
    {"Arial Rounded MT Bold", "fonts/Comfortaa-Bold.ttf", "fonts/Comfortaa-Bold.ttf"},
    {"Nunito-Regular", "fonts/Comfortaa-Bold.ttf", "fonts/Comfortaa-Bold.ttf"},
    {"DejaVu Sans", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"},
    {"Noto Sans Devanagari UI", "fonts/NotoSansDevanagariUI-Regular.ttf", "fonts/NotoSansDevanagariUI-Bold.ttf", "Deva"},
};
// Must be a name in kInstalledFonts: resolve() uses the entry it finds without a null check.
constexpr const char* kDefaultFont = "DejaVu Sans";
// Where a text goes whose letters the asked font does not have, in this order.
constexpr const char* kFallbackFonts[] = {"Noto Sans Devanagari UI", "DejaVu Sans"};

const PackFont* packFont(const std::string& name) {
    for (const auto& f : kPackFonts)
        if (name == f.name) return &f;
    return nullptr;
}

bool inPack(const char* file) { return FileLookup::instance().exists(file); }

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
    // A font shipped under the asked name wins over the table's stand-in.
    for (const char* suffix : {"", ".ttf", ".otf"}) {
        std::string candidate = name + suffix;
        bool fontFile = candidate.ends_with(".ttf") || candidate.ends_with(".otf");
        if (fontFile && FileLookup::instance().exists(candidate)) return {candidate, bold};
    }
    const PackFont* font = packFont(name);
    const PackFont* fallback = packFont(kDefaultFont);
    if (!font || !inPack(font->regular)) {
        if (!inPack(fallback->regular)) {
            if (log::once("no font file"))
                log::error("no font file is in the asset pack (%s); labels have no text", fallback->regular);
            return {};
        }
        if (font != fallback && log::once("font " + name)) {
            if (font)
                log::warn("font \"%s\": %s is not in the asset pack; labels in it use %s", name.c_str(), font->regular,
                          kDefaultFont);
            else
                log::warn("font \"%s\" is not in the asset pack; labels in it use %s", name.c_str(), kDefaultFont);
        }
        font = fallback;
    }
    if (bold && inPack(font->bold)) return {font->bold, false};
    return {font->regular, bold};
}

#ifndef __EMSCRIPTEN__

namespace {

const PackFont* packFontOfFile(const std::string& file) {
    for (const auto& f : kPackFonts)
        if (file == f.regular || file == f.bold) return &f;
    return nullptr;
}

// FreeType's 26.6 fixed point: whole pixels, rounded down or up.
long floorPixels(long v) { return (v & -64) / 64; }
long ceilPixels(long v) { return ((v + 63) & -64) / 64; }

int pointSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The next code point of UTF-8 text; a byte that starts no whole sequence counts as itself.
char32_t nextCodePoint(const std::string& s, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b = byte(at);
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (at + length > s.size()) length = 1;
    char32_t cp = length == 1 ? b : b & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) {
            ++at;
            return b;
        }
        cp = cp << 6 | (byte(at + i) & 0x3f);
    }
    at += length;
    return cp;
}

// One glyph's coverage as the antialiasing rasteriser draws it, and where it sits from the pen.
struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

}  // namespace

struct FontLibrary::OpenFont {
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    hb_script_t script = HB_SCRIPT_INVALID;
    // The font's own vertical metrics at this size in whole pixels, rounded away from the baseline:
    // a line is `height` tall with the baseline `ascent` down; lines follow each other `lineSkip` apart.
    int ascent = 0, height = 0, lineSkip = 0;
    FT_Pos bolden = 0;  // how much an emboldened glyph grows, in 26.6 pixels; 0 when not emboldened
    std::unordered_map<unsigned, Glyph> glyphs;

    const Glyph& glyph(unsigned index) {
        auto [at, fresh] = glyphs.try_emplace(index);
        if (!fresh) return at->second;
        Glyph& g = at->second;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return g;
        FT_GlyphSlot slot = face->glyph;
        if (bolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, bolden);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& bm = slot->bitmap;
        bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
        if (!gray && !mono) return g;  // colour glyphs: not in the game's fonts
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y) {
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x)
                g.coverage[static_cast<size_t>(y) * g.width + x] = gray ? row[x] : (row[x / 8] & (0x80 >> x % 8)) ? 255 : 0;
        }
        return g;
    }

    // Whether the font draws every letter of the text (control and joiner characters need no glyph).
    bool covers(const std::string& text) const {
        for (size_t at = 0; at < text.size();) {
            char32_t cp = nextCodePoint(text, at);
            if (cp < 0x20 || (cp >= 0x200b && cp <= 0x200f)) continue;
            if (FT_Get_Char_Index(face, cp) == 0) return false;
        }
        return true;
    }

    // One line shaped and laid out: each glyph's top left in the line's own pixels, which start at
    // the leftmost ink or the pen's start, and at the top of the line or of a letter reaching above it.
    struct Placed {
        const Glyph* glyph;
        int x, y;
    };
    struct Line {
        std::vector<Placed> glyphs;
        int width = 0;
    };
    Line layout(const std::string& text) {
        Line line;
        if (text.empty()) return line;
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        if (script != HB_SCRIPT_INVALID) {
            hb_buffer_set_script(buffer, script);
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        }
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        FT_Pos penX = 0, penY = 0;
        int minX = 0, maxX = 0, minY = 0;
        for (unsigned i = 0; i < count; ++i) {
            const Glyph& g = glyph(info[i].codepoint);
            int x = static_cast<int>(floorPixels(penX + pos[i].x_offset)) + g.left;
            int y = ascent - static_cast<int>(floorPixels(penY + pos[i].y_offset)) - g.top;
            line.glyphs.push_back({&g, x, y});
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x + g.width);
            penX += pos[i].x_advance + bolden;
            penY += pos[i].y_advance;
            maxX = std::max(maxX, static_cast<int>(floorPixels(penX)));
        }
        hb_buffer_destroy(buffer);
        for (auto& p : line.glyphs) {
            p.x -= minX;
            p.y -= minY;
        }
        line.width = maxX - minX;
        return line;
    }

    int blockHeight(size_t lines) const { return height + static_cast<int>(lines - 1) * lineSkip; }
};

FontLibrary::OpenFont* FontLibrary::load(const std::string& file, int pt, bool emboldened, std::string& why) {
    if (!freetype_) {
        if (freetypeFailed_) return nullptr;
        if (FT_Init_FreeType(&freetype_) != 0) {
            freetypeFailed_ = true;
            freetype_ = nullptr;
            log::error("cannot start FreeType; labels have no text");
            return nullptr;
        }
    }
    // Two folders may hold different files of one name (a test's own fonts); the bytes are the file's.
    std::string source = FileLookup::instance().fullPath(file).value_or(file);
    auto [at, fresh] = bytes_.try_emplace(source, nullptr);
    if (fresh)
        if (auto bytes = FileLookup::instance().readBytes(file)) at->second = new std::vector<uint8_t>(std::move(*bytes));
    std::vector<uint8_t>* bytes = at->second;
    if (!bytes) return nullptr;  // reported by the lookup, or found unreadable before

    FT_Face face = nullptr;
    FT_Error error = FT_New_Memory_Face(freetype_, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face);
    if (error != 0) {
        why = "not a font FreeType can read (error " + std::to_string(error) + ")";
        delete bytes;
        at->second = nullptr;
        return nullptr;
    }
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pt) * 64, 0, 0) != 0) {
        why = "FreeType cannot size it to " + std::to_string(pt) + " points";
        FT_Done_Face(face);
        return nullptr;
    }
    auto* font = new OpenFont();
    font->face = face;
    font->shaper = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(font->shaper, FT_LOAD_DEFAULT);  // the hinted advances, as the glyphs are drawn
    if (const PackFont* packed = packFontOfFile(file); packed && packed->script)
        font->script = hb_script_from_string(packed->script, -1);
    FT_Fixed scale = face->size->metrics.y_scale;
    font->ascent = static_cast<int>(ceilPixels(FT_MulFix(face->ascender, scale)));
    font->height = static_cast<int>(ceilPixels(FT_MulFix(face->ascender - face->descender, scale)));
    font->lineSkip = static_cast<int>(ceilPixels(FT_MulFix(face->height, scale)));
    if (emboldened) font->bolden = FT_MulFix(face->units_per_EM, scale) / 24;
    return font;
}

FontLibrary::OpenFont* FontLibrary::open(const std::string& name, float size, bool bold) {
    Face face = resolve(name, bold);
    if (face.file.empty()) return nullptr;
    int pt = pointSize(size);
    std::string key = FileLookup::instance().fullPath(face.file).value_or(face.file) + "|" + std::to_string(pt) +
                      (face.emboldened ? "|b" : "");
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    std::string why;
    OpenFont* font = load(face.file, pt, face.emboldened, why);
    // An unreadable font file: its labels are drawn in the default font when that one is another file.
    bool fallBack = !font && name != kDefaultFont && resolve(kDefaultFont, bold).file != face.file;
    if (!why.empty())
        FileLookup::instance().reportMissing(face.file, why + (fallBack ? std::string("; its labels use ") + kDefaultFont
                                                                        : std::string("; its labels have no text")));
    open_[key] = nullptr;  // no second try while the fallback opens
    if (fallBack) font = open(kDefaultFont, size, bold);
    open_[key] = font;
    return font;
}

FontLibrary::Choice FontLibrary::choose(const std::string& text, const std::string& name, float size, bool bold) {
    OpenFont* font = open(name, size, bold);
    if (!font || font->covers(text)) return {name, bold, font != nullptr};
    // A face that is bold by name ("Arial Rounded MT Bold") falls back to a bold face.
    const PackFont* asked = packFont(name);
    bool heavy = bold || (asked && std::strcmp(asked->regular, asked->bold) == 0);
    for (const char* fallback : kFallbackFonts) {
        if (fallback == name || !inPack(packFont(fallback)->regular)) continue;
        if (OpenFont* other = open(fallback, size, heavy); other && other->covers(text)) return {fallback, heavy, true};
    }
    if (log::once("letters " + name))
        log::warn("font \"%s\" and the pack's fallbacks lack letters of \"%s\"", name.c_str(), text.c_str());
    return {name, bold, false};
}

FontLibrary::OpenFont* FontLibrary::openFor(const std::string& text, const std::string& name, float size, bool bold) {
    Choice c = choose(text, name, size, bold);
    return open(c.name, size, c.bold);
}

FontLibrary::TextFace FontLibrary::faceFor(const std::string& text, const std::string& name, float size, bool bold) {
    Choice c = choose(text, name, size, bold);
    return {resolve(c.name, c.bold).file, c.allLetters};
}

Size FontLibrary::measure(const std::string& text, const std::string& name, float size, bool bold) {
    OpenFont* font = openFor(text, name, size, bold);
    if (!font) return {};
    auto lines = splitTextLines(text);
    int width = 0;
    for (auto& line : lines) width = std::max(width, font->layout(line).width);
    return {static_cast<float>(width), static_cast<float>(font->blockHeight(lines.size()))};
}

Texture* FontLibrary::render(const std::string& text, const std::string& name, float size, bool bold,
                             TextHAlignment align) {
    OpenFont* font = openFor(text, name, size, bold);
    if (!font || text.empty()) return nullptr;
    std::vector<OpenFont::Line> lines;
    int width = 0;
    for (auto& line : splitTextLines(text)) {
        lines.push_back(font->layout(line));
        width = std::max(width, lines.back().width);
    }
    int height = font->blockHeight(lines.size());
    if (width <= 0 || height <= 0) return nullptr;

    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        int x0 = align == TextHAlignment::Left    ? 0
                 : align == TextHAlignment::Right ? width - line.width
                                                  : (width - line.width) / 2;
        int y0 = static_cast<int>(i) * font->lineSkip;
        for (const auto& p : line.glyphs) {
            const Glyph& g = *p.glyph;
            for (int y = 0; y < g.rows; ++y) {
                int ty = y0 + p.y + y;
                if (ty < 0 || ty >= height) continue;
                for (int x = 0; x < g.width; ++x) {
                    int tx = x0 + p.x + x;
                    if (tx < 0 || tx >= width) continue;
                    uint8_t& dst = rgba[(static_cast<size_t>(ty) * width + tx) * 4 + 3];
                    // Overlapping glyphs (joined letters, marks) and lines reaching into the line above.
                    dst = std::max(dst, g.coverage[static_cast<size_t>(y) * g.width + x]);
                }
            }
        }
    }
    return Texture::createWithPixels(width, height, std::move(rgba), "text \"" + text + "\"");
}

#endif

}  // namespace vellum
