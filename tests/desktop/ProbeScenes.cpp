/*
 * Builds a scene that shows whether a frame came out the right way up, from pixels painted in
 * memory.
 */
#include "ProbeScenes.h"

#include <vector>

#include "director/Transition.h"
#include "media/Texture.h"
#include "scene/Sprite.h"

namespace desktop_test {

void twoToneSprite(vellum::Scene* scene) {
    scene->addChild(vellum::LayerColor::create(kBlue));
    const int size = 20;
    std::vector<uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[(y * size + x) * 4];
            // Rows 0 to 9 are red and 10 to 19 green.
            vellum::Color4B c = y < size / 2 ? kRed : kGreen;  // rows from the top
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    auto* sprite = vellum::Sprite::createWithTexture(vellum::Texture::createWithPixels(size, size, px, "two-tone"));
    sprite->setPosition(512, 384);
    sprite->setScale(10);
    // Added after the blue layer, so it draws on top.
    scene->addChild(sprite);
}

}  // namespace desktop_test
