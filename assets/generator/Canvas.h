#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

// A transparent RGBA picture drawn with cairo, with the few shapes the pack's pictures are made of.
// Coordinates are canvas pixels, origin top left, y down, as cairo has them; `Placement` converts
// design-space points for pictures that stand at a known point of the screen.

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Rgba darker(double f = 0.6) const { return {r * f, g * f, b * f, a}; }
    Rgba lighter(double f = 0.4) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
};
Rgba hex(uint32_t rgb, double alpha = 1.0);

struct Pt {
    double x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surface_; }

    // Filled shapes; `outline` > 0 strokes the edge in a darker shade of the fill (the cartoon look).
    void rect(double x, double y, double w, double h, Rgba fill, double outline = 3);
    void roundRect(double x, double y, double w, double h, double radius, Rgba fill, double outline = 3);
    void circle(double cx, double cy, double r, Rgba fill, double outline = 3);
    void ellipse(double cx, double cy, double rx, double ry, Rgba fill, double outline = 3);
    void polygon(const std::vector<Pt>& pts, Rgba fill, double outline = 3);
    void star(double cx, double cy, double outer, double inner, int points, Rgba fill, double outline = 3,
              double turnDegrees = 0);
    void heart(double cx, double cy, double size, Rgba fill, double outline = 3);
    void line(double x1, double y1, double x2, double y2, Rgba colour, double width);
    void polyline(const std::vector<Pt>& pts, Rgba colour, double width, bool closed = false);
    void arc(double cx, double cy, double r, double fromDeg, double toDeg, Rgba colour, double width);
    // A vertical gradient over the whole canvas (backgrounds).
    void verticalGradient(Rgba top, Rgba bottom);
    void verticalGradient(double x, double y, double w, double h, Rgba top, Rgba bottom);
    // A soft round glow: clear inside `from`, `colour` at `peak`, fading to nothing at `to`.
    void glow(double cx, double cy, double from, double peak, double to, Rgba colour);
    // The faces of the words on pictures: a plain bold sans, or the bold rounded face of the game's
    // own labels (the title's).
    enum class Face { Sans, Rounded };
    // Text centred on (cx, cy), bold, with a light outline so it reads on any colour.
    void label(const std::string& text, double cx, double cy, double size, Rgba colour = hex(0x3a2a1a),
               Rgba halo = hex(0xffffff, 0.85), Face face = Face::Sans);
    // The same, shrunk to fit `maxWidth` (the outline reaches a sixth of the size beyond).
    void labelFit(const std::string& text, double cx, double cy, double size, double maxWidth,
                  Rgba colour = hex(0x3a2a1a), Rgba halo = hex(0xffffff, 0.85), Face face = Face::Sans);
    // The words of a picture in the language the canvas is drawn for (pictures/Words.h): a
    // picture that asks for them is drawn again for every language.
    std::string words(const std::string& english);
    void setLanguage(int language) { language_ = language; }
    bool hasWords() const { return hasWords_; }
    // Some of those words differ from the English ones: the language's copy is needed.
    bool hasOwnWords() const { return hasOwnWords_; }
    // A smiling face (eyes and mouth) of the given size centred on (cx, cy).
    void smiley(double cx, double cy, double size, Rgba ink = hex(0x3a2a1a));

    // Limits drawing to the inside of the polygon until the next restore().
    void clipTo(const std::vector<Pt>& pts);
    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    void rotate(double degrees);
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
    void setOperatorClear();
    void setOperatorOver() { cairo_set_operator(cr_, CAIRO_OPERATOR_OVER); }

    // Draws another canvas scaled into the box (contact sheet, thumbnails).
    void drawCanvas(Canvas& other, double x, double y, double w, double h);

    std::vector<uint8_t> png();
    // Every text drawn on this canvas, in order (the tests check which pictures carry words).
    const std::vector<std::string>& texts() const { return texts_; }
    // Where each of them was drawn: its inked box, outline included, in the order of texts().
    struct Box {
        double x0, y0, x1, y1;
    };
    const std::vector<Box>& textBoxes() const { return textBoxes_; }

private:
    void fillAndOutline(Rgba fill, double outline);
    std::vector<std::string> texts_;
    std::vector<Box> textBoxes_;
    int language_ = 0;  // English
    bool hasWords_ = false, hasOwnWords_ = false;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int w_, h_;
};

// Maps design-space points (origin lower left, y up) to the pixels of a canvas whose centre stands
// at `centre` on the screen: the shared canvases of layered pictures draw each piece where it shows.
struct Placement {
    Pt centre;
    double width, height;
    Pt px(double x, double y) const { return {x - (centre.x - width / 2), (centre.y + height / 2) - y}; }
    double x(double designX) const { return designX - (centre.x - width / 2); }
    double y(double designY) const { return (centre.y + height / 2) - designY; }
};
