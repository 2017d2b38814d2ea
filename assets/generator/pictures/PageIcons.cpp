#include "../PictureBook.h"
#include "Common.h"

using namespace art;

// The browser page's icons (the installed app's and the tab's): the splash's tree house on a sky
// tile, one drawing scaled to each size, no words (too small to read).
void addPageIcons(PictureBook& book) {
    const std::pair<const char*, int> icons[] = {{"icon-192.png", 192}, {"icon-512.png", 512}, {"favicon.png", 48}};
    for (const auto& [name, side] : icons) {
        const int size = side;  // a structured binding cannot be captured by every compiler in use
        book.add(name, size, size, [size](Canvas& c) {
            c.scale(size / 512.0, size / 512.0);
            c.roundRect(0, 0, 512, 512, 96, kSky, 0);
            c.ellipse(256, 470, 250, 70, kLeaf, 0);
            c.rect(228, 250, 56, 220, kWoodDark, 6);
            leafCluster(c, 256, 170, 300);
            c.rect(146, 220, 220, 150, hex(0xf2a65a), 8);
            c.polygon({{126, 226}, {256, 110}, {386, 226}}, hex(0xd9483b), 8);
            c.rect(232, 286, 48, 84, kWoodDark, 5);
        });
    }
}
