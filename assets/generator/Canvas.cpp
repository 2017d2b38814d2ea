/*
 * Draws shapes, gradients and words with cairo on one transparent surface and encodes the result
 * as PNG. A filled shape only builds a path; one shared step then fills it and strokes its edge,
 * using the path up so the next shape starts clean. Transform, clip and operator live in the one
 * cairo context, so they carry over from call to call until restored. Drawn text also leaves its
 * words and inked box behind, and looking words up sets the flags that tell whether a language
 * needs its own copy.
 */
#include "Canvas.h"

#include "ShapedText.h"
#include "pictures/Words.h"

#include <algorithm>
#include <cmath>

// Bits above the low 24 are ignored; 0x3a2a1a gives red 58/255, about 0.23.
Rgba hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Canvas::Canvas(int width, int height) : w_(width), h_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

static void source(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Works on the current path and leaves none. The stroke is centred on the edge, so it reaches
// outline / 2 beyond the shape; a fill of alpha 0.5 gets an edge of alpha 0.7.
void Canvas::fillAndOutline(Rgba fill, double outline) {
    source(cr_, fill);
    if (outline > 0) {
        cairo_fill_preserve(cr_);
        source(cr_, fill.darker(0.55).withAlpha(std::min(1.0, fill.a + 0.2)));
        cairo_set_line_width(cr_, outline);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
}

void Canvas::rect(double x, double y, double w, double h, Rgba fill, double outline) {
    cairo_rectangle(cr_, x, y, w, h);
    fillAndOutline(fill, outline);
}

void Canvas::roundRect(double x, double y, double w, double h, double r, Rgba fill, double outline) {
    // Corners may not overlap: a 20 x 10 box asked for radius 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr_);
    // cairo joins each arc to the end of the last with a straight line, which makes the sides.
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
    fillAndOutline(fill, outline);
}

void Canvas::circle(double cx, double cy, double r, Rgba fill, double outline) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    fillAndOutline(fill, outline);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Rgba fill, double outline) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // The path outlives the restore, but the scaling does not, so the outline is equally thick all
    // round. Both radii must be nonzero for the scale to be valid.
    cairo_restore(cr_);
    fillAndOutline(fill, outline);
}

void Canvas::polygon(const std::vector<Pt>& pts, Rgba fill, double outline) {
    if (pts.empty()) return;
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
    cairo_close_path(cr_);
    fillAndOutline(fill, outline);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points, Rgba fill, double outline,
                  double turnDegrees) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // With y down, -90 points the first tip up. Five points step by 36 degrees: outer at -90,
        // inner at -54, outer at -18.
        double a = (turnDegrees - 90 + i * 180.0 / points) * M_PI / 180;
        double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(pts, fill, outline);
}

void Canvas::heart(double cx, double cy, double s, Rgba fill, double outline) {
    // Two lobes and a point, drawn in a box of about s x s centred on (cx, cy).
    cairo_move_to(cr_, cx, cy + s * 0.45);
    // Left half from the tip up over the lobe to the notch, then its mirror image. For s = 100 the
    // tip is 45 below the centre, the lobes peak 45 above and the notch lies 22 above.
    cairo_curve_to(cr_, cx - s * 0.55, cy + s * 0.05, cx - s * 0.55, cy - s * 0.45, cx - s * 0.25, cy - s * 0.45);
    cairo_curve_to(cr_, cx - s * 0.08, cy - s * 0.45, cx, cy - s * 0.3, cx, cy - s * 0.22);
    cairo_curve_to(cr_, cx, cy - s * 0.3, cx + s * 0.08, cy - s * 0.45, cx + s * 0.25, cy - s * 0.45);
    cairo_curve_to(cr_, cx + s * 0.55, cy - s * 0.45, cx + s * 0.55, cy + s * 0.05, cx, cy + s * 0.45);
    cairo_close_path(cr_);
    fillAndOutline(fill, outline);
}

void Canvas::line(double x1, double y1, double x2, double y2, Rgba colour, double width) {
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    source(cr_, colour);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::polyline(const std::vector<Pt>& pts, Rgba colour, double width, bool closed) {
    if (pts.empty()) return;
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
    // Closing gives the ends a round join instead of two separate caps.
    if (closed) cairo_close_path(cr_);
    source(cr_, colour);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::arc(double cx, double cy, double r, double fromDeg, double toDeg, Rgba colour, double width) {
    cairo_new_sub_path(cr_);
    // With y down, angles grow clockwise on the screen: 0 is right, 90 is down.
    cairo_arc(cr_, cx, cy, r, fromDeg * M_PI / 180, toDeg * M_PI / 180);
    source(cr_, colour);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::verticalGradient(Rgba top, Rgba bottom) { verticalGradient(0, 0, w_, h_, top, bottom); }

void Canvas::verticalGradient(double x, double y, double w, double h, Rgba top, Rgba bottom) {
    // Both ends share one x, so the colour changes with y alone.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::glow(double cx, double cy, double from, double peak, double to, Rgba colour) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, from, cx, cy, to);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0);
    // Stops are fractions of the way between the two radii: from 10, peak 20, to 50 puts the peak
    // at 0.25. `from` and `to` must differ.
    cairo_pattern_add_color_stop_rgba(p, (peak - from) / (to - from), colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, to, 0, 2 * M_PI);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::label(const std::string& text, double cx, double cy, double size, Rgba colour, Rgba halo, Face face) {
    // A width limit so large that the text keeps its size.
    labelFit(text, cx, cy, size, 1e9, colour, halo, face);
}

void Canvas::labelFit(const std::string& text, double cx, double cy, double size, double maxWidth, Rgba colour,
                      Rgba halo, Face face) {
    if (text.empty()) return;
    // Recorded once here and once in textBoxes_ below, after the empty text has left, so both
    // lists keep the same indices.
    texts_.push_back(text);
    cairo_save(cr_);
    // Devanagari is shaped (its letters join and reorder); other words go through cairo's text calls.
    const bool shaped = needsShaping(text) && shapedFace();
    if (shaped)
        cairo_set_font_face(cr_, shapedFace());
    else
        cairo_select_font_face(cr_, face == Face::Rounded ? "Comfortaa" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_BOLD);
    auto outlineOf = [&](double s) { return halo.a > 0 ? std::max(2.0, s / 6) : 0.0; };
    // Also sets the font size in the context, so the last call must be the one with the final
    // size: the unshaped path below is drawn with it.
    auto extentsAt = [&](double s, double x, double y, std::vector<cairo_glyph_t>& glyphs) {
        cairo_set_font_size(cr_, s);
        cairo_text_extents_t e;
        if (shaped) {
            glyphs = shapeText(text, s, x, y);
            cairo_glyph_extents(cr_, glyphs.data(), int(glyphs.size()), &e);
        } else {
            cairo_text_extents(cr_, text.c_str(), &e);
        }
        return e;
    };
    std::vector<cairo_glyph_t> glyphs;
    cairo_text_extents_t ext = extentsAt(size, 0, 0, glyphs);
    if (ext.width > maxWidth && ext.width > 0) {
        // Text 300 wide at size 40 with maxWidth 150 drops to size 20. It is measured again, since
        // glyph widths need not scale exactly.
        size *= maxWidth / ext.width;
        ext = extentsAt(size, 0, 0, glyphs);
    }
    // The bearings lead from the text origin to the inked box, so the ink is centred rather than
    // the baseline: height 20 and y_bearing -20 at cy 100 put the baseline at 110.
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - ext.height / 2 - ext.y_bearing;
    // Half the halo's stroke lies outside the letters. The box is kept in the caller's
    // coordinates, without any transform in force.
    double pad = outlineOf(size) / 2;
    textBoxes_.push_back({cx - ext.width / 2 - pad, cy - ext.height / 2 - pad, cx + ext.width / 2 + pad,
                          cy + ext.height / 2 + pad});
    if (shaped) {
        // Glyph positions are absolute, so the text is shaped again at its final origin.
        glyphs = shapeText(text, size, x, y);
        cairo_glyph_path(cr_, glyphs.data(), int(glyphs.size()));
    } else {
        cairo_move_to(cr_, x, y);
        cairo_text_path(cr_, text.c_str());
    }
    // The halo goes first; the fill then covers the half of it that lies inside the letters.
    if (halo.a > 0) {
        source(cr_, halo);
        cairo_set_line_width(cr_, outlineOf(size));
        cairo_stroke_preserve(cr_);
    }
    source(cr_, colour);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

std::string Canvas::words(const std::string& english) {
    hasWords_ = true;
    std::string words = pictureWords(english, language_);
    // Once set it stays set, even if later words match the English. The language must be chosen
    // before painting, as it is read here.
    hasOwnWords_ = hasOwnWords_ || words != english;
    return words;
}

void Canvas::smiley(double cx, double cy, double s, Rgba ink) {
    circle(cx - s * 0.2, cy - s * 0.1, s * 0.07, ink, 0);
    circle(cx + s * 0.2, cy - s * 0.1, s * 0.07, ink, 0);
    // From 20 to 160 degrees the arc passes through 90, the bottom, so the mouth curves into a
    // smile.
    arc(cx, cy + s * 0.02, s * 0.25, 20, 160, ink, std::max(1.5, s * 0.06));
}

void Canvas::clipTo(const std::vector<Pt>& pts) {
    cairo_new_path(cr_);
    // With no current point the first line_to acts as a move_to. The clip intersects the one
    // already in force, so it can only shrink until a restore.
    for (const auto& p : pts) cairo_line_to(cr_, p.x, p.y);
    cairo_close_path(cr_);
    cairo_clip(cr_);
}

void Canvas::rotate(double degrees) { cairo_rotate(cr_, degrees * M_PI / 180); }

// Shapes drawn from now on erase to transparent, until setOperatorOver() or a restore.
void Canvas::setOperatorClear() { cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR); }

void Canvas::drawCanvas(Canvas& other, double x, double y, double w, double h) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    // Scaled before the source is set, because cairo fixes a source to the transform of that
    // moment. A canvas 200 wide drawn into w = 50 is scaled by 0.25.
    cairo_scale(cr_, w / other.width(), h / other.height());
    cairo_set_source_surface(cr_, other.surface(), 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// cairo hands the PNG over in pieces, so each one is added at the end.
static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Canvas::png() {
    cairo_surface_flush(surface_);
    std::vector<uint8_t> bytes;
    cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes);
    return bytes;
}
