#pragma once
// Words in a script whose letters join and reorder (Devanagari): shaped with HarfBuzz, as the
// game's labels are, and drawn as glyphs by cairo, whose own text calls place one glyph per letter.
#include <cairo.h>

#include <string>
#include <vector>

bool needsShaping(const std::string& text);
// The bold face the shaped words are drawn in (found through fontconfig, kept for the process);
// null when there is none.
cairo_font_face_t* shapedFace();
// The glyphs of `text` at `size` pixels, the pen starting at (x, y); empty without a face.
std::vector<cairo_glyph_t> shapeText(const std::string& text, double size, double x, double y);
// Lets go of the face before cairo's and fontconfig's caches are dropped at exit.
void releaseShapedText();
