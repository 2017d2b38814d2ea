#pragma once
#include <vector>

#include "../Canvas.h"

// The two tree houses of phase 1, drawn piece by piece in design-space points: the grey building
// stages and the coloured parts all share the canvas that stands at (522, 425), and each picture
// draws only its own pieces where they stand on the screen. The same pieces, scaled down, make the
// previews, the colour swatches and the finished houses of the finale.
namespace houses {

// Maps design-space points (y up) of the house to canvas pixels (y down).
struct Map {
    Pt from;          // this design point ...
    Pt to;            // ... lands on this canvas pixel
    double k = 1;     // scale
    Pt operator()(double x, double y) const { return {to.x + (x - from.x) * k, to.y - (y - from.y) * k}; }
    double len(double d) const { return d * k; }
};

// Colour 0 is the grey of the building stages; 1..3 are the three paints.
struct Paint {
    Rgba walls, roof, trim, deck, accent;
};
Paint paintOf(int colour);

// Draws part `part` (house 1: 1..8, house 2: 1..9) of house `house` in `colour`.
void drawPart(Canvas& c, const Map& m, int house, int part, int colour);
// The parts a grey stage (shape) covers, in drawing order.
std::vector<int> partsOfShape(int house, int shape);
int partCount(int house);   // 8 or 9
int shapeCount(int house);  // 5 or 6
// The whole house in one colour (previews, swatches, finale), in the order the game stacks it.
void drawWhole(Canvas& c, const Map& m, int house, int colour);

}  // namespace houses
