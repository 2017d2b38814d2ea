/*
 * Copies a bone's world transform onto a sprite that init() makes a child of the skeleton.
 * AttachBone() picks the bone and checks once that it exists; the scheduled update() then looks it
 * up by name and applies the parts switched on.
 */
#include "toolkit/SkeletonSprite.h"

#include "media/Texture.h"

#include "spine/SkeletonAnimation.h"

SkeletonSprite* SkeletonSprite::create(const char* imageFile, vellum::SkeletonAnimation* skeleton) {
    return vellum::createAutoreleased<SkeletonSprite>(imageFile, skeleton);
}

bool SkeletonSprite::init(const char* imageFile, vellum::SkeletonAnimation* owner) {
    if (!owner || !imageFile || !vellum::Sprite::initWithFile(imageFile)) return false;
    skeleton = owner;
    scheduleUpdate();
    owner->addChild(this, 0);
    return true;
}

// Keeps the offset of the last call that gave one, at first 0, 0.
void SkeletonSprite::AttachBone(const char* name) { AttachBone(name, offsetX, offsetY); }

void SkeletonSprite::AttachBone(const char* name, float ox, float oy) {
    boneName = name;
    offsetX = ox;
    offsetY = oy;
    // A bone the skeleton lacks leaves the sprite where it is; the skeleton says so once.
    boneFound = name && skeleton->findBone(name);
}

void SkeletonSprite::update(float) {
    if (!boneName || !boneFound) return;
    auto bone = skeleton->findBone(boneName);
    if (!bone) return;
    if (followScale) setScale(bone->worldScaleX(), bone->worldScaleY());
    // Skeletons turn counter-clockwise, the engine clockwise.
    if (followRotation) setRotation(-bone->rotation);
    // The offset does not turn or scale with the bone: a bone at 10, 20 with offset 5, 0 puts the
    // sprite at 15, 20 at any angle.
    if (followPosition) setPosition(bone->worldX + offsetX, bone->worldY + offsetY);
}
