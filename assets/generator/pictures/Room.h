#pragma once
#include "../Canvas.h"

// The tree house's room: decorated in phase 2, the meal of phase 3 is eaten in it.
namespace room {

// The plank wall with its window and the wooden floor, over a whole 1024 x 768 canvas.
void walls(Canvas& c);
// The hanging lamp, centred across the canvas: its cord from the top edge down to `shadeTop`.
void lamp(Canvas& c, double shadeTop);

}  // namespace room
