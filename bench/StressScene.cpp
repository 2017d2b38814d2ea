/*
 * Builds the stress scene from the shared numbers: flat pictures made in memory, sprites that take
 * them in runs, and one particle system added last. Nothing moves until the returned scene is run.
 */
#include "StressScene.h"

#include <memory>
#include <string>
#include <vector>

#include "StressContent.h"
#include "actions/Actions.h"
#include "media/Texture.h"
#include "particles/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace vellum;

namespace stress {

Scene* makeScene(int sprites) {
    auto* scene = Scene::create();
    Texture* pictures[kPictures];
    for (int p = 0; p < kPictures; ++p) {
        // One value fills all four channels, alpha included: picture 1 is 4096 bytes of 100.
        std::vector<uint8_t> px(kPictureSize * kPictureSize * 4, shadeOf(p));
        pictures[p] = Texture::createWithPixels(kPictureSize, kPictureSize, std::move(px), "stress" + std::to_string(p));
    }
    for (int i = 0; i < sprites; ++i) {
        auto* s = Sprite::createWithTexture(pictures[pictureOf(i)]);
        // Places repeat after 3072 sprites, where the 1024 and 768 cycles meet: sprite 3072 lies
        // on sprite 0.
        s->setPosition(xOf(i), yOf(i));
        // The moves cancel but the turn stays: each 1.5 s cycle ends in place, 45 degrees further
        // round.
        s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(kStepSeconds, {kMoveX, 0}),
                                                            RotateBy::create(kStepSeconds, kTurnDegrees),
                                                            MoveBy::create(kStepSeconds, {-kMoveX, 0}))));
        scene->addChild(s);
    }
    auto sparks = std::make_shared<ParticleDefinition>();
    sparks->maxParticles = kMaxParticles;
    sparks->life = kParticleLife;
    sparks->angleVar = 180;
    sparks->speed = kParticleSpeed;
    sparks->startSize = kParticleSize;
    sparks->textureFile = kParticlePicture;
    sparks->texture = TextureCache::instance().addImage(kParticlePicture);
    auto* system = ParticleSystem::createWithDefinition(sparks, "stress");
    system->setPosition(kEmitterX, kEmitterY);
    scene->addChild(system);
    return scene;
}

}  // namespace stress
