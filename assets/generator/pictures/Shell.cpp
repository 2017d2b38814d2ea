/*
 * Registers the splash picture and the parts of the loading screen with the book, each as a file
 * name, a pixel size and a function that draws it. Within a drawing later shapes cover earlier
 * ones, so the order of calls is the stacking order. The loading bar, its groove, its shadow and
 * the hopping letters are separate pictures.
 */
#include "../PictureBook.h"
#include "Common.h"

using namespace art;

// Splash and loading screens.
void addShellPictures(PictureBook& book) {
    book.add("Splash.png", 1024, 768, [](Canvas& c) {
        garden(c, 560);
        sun(c, 870, 140, 60);
        cloud(c, 200, 150, 140);
        // a tree house standing in the middle
        c.rect(480, 330, 64, 250, kWoodDark, 4);
        // The leaves go over the trunk's top and the hut over both, so moving this call down would
        // bury the hut.
        leafCluster(c, 512, 250, 330);
        c.rect(400, 300, 224, 150, hex(0xf2a65a), 5);
        c.polygon({{380, 305}, {512, 205}, {644, 305}}, hex(0xd9483b), 5);
        c.rect(490, 370, 44, 80, kWoodDark, 3);
        c.label("plumwick", 512, 640, 96, hex(0xffffff), hex(0x2b6cb0), Canvas::Face::Rounded);
    });
    book.add("Loading_BG.png", 1024, 768, [](Canvas& c) {
        c.verticalGradient(hex(0x9b7fe0), hex(0x5ab3e8));
        // Multiplying and wrapping scatters the stars identically on every run: star 6 lands at x
        // 1038 % 1024 = 14, y 582.
        for (int i = 0; i < 30; ++i) c.star((i * 173) % 1024, (i * 97) % 768, 10, 4, 5, hex(0xffffff, 0.35), 0);
    });
    book.add("Loading_Remote.png", 300, 200, [](Canvas& c) {
        // a television remote lying across: a dark body with round buttons
        c.roundRect(10, 40, 280, 120, 50, hex(0x3a3f4b), 5);
        c.circle(70, 100, 28, hex(0xe74c3c), 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) c.circle(140 + i * 40, 80 + j * 40, 13, hex(0x9fd3ff), 2);
    });
    book.add("Loading_Shadow.png", 600, 60, [](Canvas& c) { c.ellipse(300, 30, 290, 24, hex(0x000000, 0.22), 0); });
    book.add("Loading_ProgressBG.png", 540, 64, [](Canvas& c) {
        c.roundRect(4, 4, 532, 56, 28, hex(0xffffff), 4);
        c.roundRect(18, 12, 504, 40, 20, hex(0xe3e8f0), 0);
    });
    book.add("Loading_Progress.png", 500, 44, [](Canvas& c) {
        c.roundRect(2, 2, 496, 40, 20, hex(0x5cc36b), 3);
        for (int x = 20; x < 490; x += 40) c.line(x, 38, x + 18, 6, hex(0xffffff, 0.35), 8);
    });
    // pictureWords matches the whole English string, so a changed text here needs the same change
    // in its table.
    book.add("Loading_Text.png", 320, 70, [](Canvas& c) { c.labelFit(c.words("please wait..."), 160, 35, 40, 300, hex(0xffffff), hex(0x4a3a8a)); });
    // The nine hopping letters spell LOADING!! ; the narrow I stands in the tighter gap.
    const char* letters[] = {"L", "O", "A", "D", "I", "N", "G", "!", "!"};
    const Rgba colours[] = {hex(0xf25c54), hex(0xf7b32b), hex(0x6cc551), hex(0x3fa7d6), hex(0xa26ee0),
                            hex(0xf25c54), hex(0xf7b32b), hex(0x6cc551), hex(0x3fa7d6)};
    for (int i = 0; i < 9; ++i) {
        std::string text = letters[i];
        Rgba colour = colours[i];
        // Text and colour are captured by value, giving each drawing its own copies after the
        // loop's variables are gone.
        book.add("Loading_Text_" + std::to_string(i + 1) + ".png", 64, 90,
                 [text, colour](Canvas& c) { c.label(text, 32, 45, 76, colour, hex(0xffffff)); });
    }
}
