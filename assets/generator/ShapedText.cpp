/*
 * Shapes a string with HarfBuzz into positioned glyphs that cairo can draw from the same font
 * file. The first call that needs the font finds and loads it into one static Face, which
 * shapedFace() and shapeText() then share, so the glyph indices fit the face they are drawn in.
 * releaseShapedText() empties that Face and belongs after the last drawing: the load runs once per
 * process, so later calls would find no font.
 */
#include "ShapedText.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdio>

namespace {

constexpr const char* kFace = "Noto Sans Devanagari UI:bold";

// cairo reads the face through FreeType, HarfBuzz its own copy of the file: the drawing threads
// then never share a FreeType face behind cairo's back.
struct Face {
    FT_Library library = nullptr;
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
    hb_font_t* hb = nullptr;
    unsigned upem = 1000;
};

std::string fontFile() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFace));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path string belongs to the match, so it is copied out before the pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

Face& face() {
    // A failed load is kept too: the message appears once, and later calls see null pointers
    // without trying again.
    static Face f = [] {
        Face made;
        std::string file = fontFile();
        if (file.empty() || FT_Init_FreeType(&made.library) || FT_New_Face(made.library, file.c_str(), 0, &made.ft)) {
            std::fprintf(stderr, "asset pack: no font for \"%s\"; its words are drawn unshaped\n", kFace);
            return made;
        }
        made.cairo = cairo_ft_font_face_create_for_ft_face(made.ft, 0);
        // The FreeType face lives as long as cairo holds the font (its caches may outlive ours).
        static cairo_user_data_key_t key;
        // The copy is taken before hb is set; its cleanup needs just the two FreeType handles, the
        // face going before its library.
        cairo_font_face_set_user_data(made.cairo, &key, new Face(made), [](void* data) {
            auto* owned = static_cast<Face*>(data);
            FT_Done_Face(owned->ft);
            FT_Done_FreeType(owned->library);
            delete owned;
        });
        hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
        hb_face_t* hbFace = hb_face_create(blob, 0);
        made.upem = hb_face_get_upem(hbFace);
        made.hb = hb_font_create(hbFace);
        // With the scale set to the units per em, positions come back in font units, which
        // shapeText() turns into pixels.
        hb_font_set_scale(made.hb, int(made.upem), int(made.upem));
        // The HarfBuzz font holds its own reference to the face, and the face to the blob, so
        // these local ones can go.
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        return made;
    }();
    return f;
}

}  // namespace

bool needsShaping(const std::string& text) {
    // Devanagari is U+0900..U+097F: UTF-8 E0 A4 80 .. E0 A5 BF.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (uint8_t(text[i]) == 0xE0 && (uint8_t(text[i + 1]) == 0xA4 || uint8_t(text[i + 1]) == 0xA5)) return true;
    return false;
}

cairo_font_face_t* shapedFace() { return face().cairo; }

void releaseShapedText() {
    Face& f = face();
    if (f.hb) hb_font_destroy(f.hb);
    if (f.cairo) cairo_font_face_destroy(f.cairo);
    f = Face();
}

std::vector<cairo_glyph_t> shapeText(const std::string& text, double size, double x, double y) {
    const Face& f = face();
    std::vector<cairo_glyph_t> glyphs;
    if (!f.hb) return glyphs;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), int(text.size()), 0, int(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(f.hb, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // At size 40 with 1000 units per em the scale is 0.04, so an advance of 600 moves the pen 24
    // pixels.
    double scale = size / f.upem, penX = x, penY = y;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index, not a character. The offset shifts this
        // glyph alone, while the advance moves the pen; y is subtracted because HarfBuzz counts
        // upwards and cairo downwards.
        glyphs.push_back({info[i].codepoint, penX + pos[i].x_offset * scale, penY - pos[i].y_offset * scale});
        penX += pos[i].x_advance * scale;
        penY -= pos[i].y_advance * scale;
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}
