#include "../PictureBook.h"
#include "Common.h"

using namespace art;

// Round transition, hints and the home button.
void addToolkitPictures(PictureBook& book) {
    // Black with a round window in the middle: centred and scaled from 17 down to 1 it closes
    // over the screen (at 1 it still covers all of it), then opens again.
    book.add("TransitionRoundFade.png", 1100, 840, [](Canvas& c) {
        c.rect(0, 0, 1100, 840, hex(0x000000), 0);
        c.setOperatorClear();
        c.circle(550, 420, 46, hex(0x000000), 0);
        c.setOperatorOver();
        c.arc(550, 420, 46, 0, 360, hex(0xffd84d, 0.8), 3);
    });
    // A pointing hand whose finger tip is at the picture's centre.
    book.add("Indication_Hand.png", 110, 130, [](Canvas& c) {
        Rgba skin = hex(0xffd9b3);
        c.roundRect(44, 55, 26, 60, 13, skin, 3);         // finger, tip at the centre
        c.roundRect(40, 80, 60, 46, 18, skin, 3);         // palm
        c.roundRect(70, 78, 20, 30, 10, skin, 2);
        c.circle(57, 62, 6, hex(0xffffff, 0.6), 0);
        // three short rays over the finger tip: it taps
        for (double a : {-150.0, -115.0, -80.0}) {
            double r = a * M_PI / 180;
            Pt from{57 + 16 * std::cos(r), 52 + 16 * std::sin(r)}, to{57 + 30 * std::cos(r), 52 + 30 * std::sin(r)};
            c.line(from.x, from.y, to.x, to.y, hex(0xffffff), 7);
            c.line(from.x, from.y, to.x, to.y, hex(0xff9f1c), 4);
        }
    });
    // The tap ring; its box is the place the child taps in phase 1, so it is larger than a finger.
    // It pulses between 36 and 96 points on bark, leaves and faces: a thick magenta band with white
    // edges and a warm glow around it stays plain to see at its smallest.
    book.add("Indication2.png", 120, 120, [](Canvas& c) {
        c.glow(60, 60, 36, 48, 60, hex(0xffe45c));
        c.circle(60, 60, 28, hex(0xffffff, 0.3), 0);
        c.arc(60, 60, 38, 0, 360, hex(0xffffff), 20);
        c.arc(60, 60, 38, 0, 360, hex(0xff2d8a), 12);
        c.arc(60, 60, 38, 200, 250, hex(0xffa6d0), 4);  // a shine on the band
    });
    // The home button stands at x 990, scaled 0.8 wide, so the picture's right part lies off the
    // screen's edge: the button keeps to its left part, clear of the edge with its shadow.
    book.add("menu.png", 100, 100, [](Canvas& c) {
        const double cx = 40, cy = 48, r = 40;
        roundButton(c, cx, cy, r, hex(0x6cc551));
        c.polygon({{cx - 17, cy - 4}, {cx, cy - 21}, {cx + 17, cy - 4}}, hex(0xffffff), 0);
        c.rect(cx - 12, cy - 6, 24, 17, hex(0xffffff), 0);
        c.rect(cx - 3.5, cy + 1, 7, 10, hex(0x6cc551), 0);
        buttonCaption(c, "home", cx, cy, r);
    });
}
