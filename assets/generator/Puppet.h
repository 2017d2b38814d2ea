#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

// A puppet skeleton as the pack writes it: bones, slots, region attachments with the pictures
// they show, and animations made of bone and slot timelines. `write` turns it into the three
// files the game loads: NAME.json (Spine 3.8-style JSON), NAME.atlas (libGDX text atlas) and
// NAME.png (the atlas page).
//
// Conventions: every bone's setup rotation is 0 and scale 1, so a bone's x/y is an offset in
// its parent's unrotated frame; rotations are degrees counter-clockwise, as in the format.

struct PuppetBone {
    std::string name, parent;
    double x = 0, y = 0, length = 0;
};

struct PuppetSlot {
    std::string name, bone;
    std::string attachment;  // shown in the setup pose; "" for none
};

// A picture attached to a slot, centred at (x, y) of the slot's bone.
struct PuppetRegion {
    std::string slot, name;
    double x = 0, y = 0;
    int width = 0, height = 0;
    std::function<void(Canvas&)> paint;  // draws into a width x height canvas, origin top left
};

struct RotateKey {
    double time, angle;
};
struct VectorKey {
    double time, x, y;
};
struct AttachmentKey {
    double time;
    std::string name;  // "" hides the slot
};
struct ColourKey {
    double time;
    std::string rgba;  // "rrggbbaa"
};

struct PuppetAnimation {
    std::string name;
    double duration = 1;
    std::map<std::string, std::vector<RotateKey>> rotate;
    std::map<std::string, std::vector<VectorKey>> translate, scale;
    std::map<std::string, std::vector<AttachmentKey>> attachment;
    std::map<std::string, std::vector<ColourKey>> colour;
};

struct Puppet {
    std::string name;
    std::vector<PuppetBone> bones;
    std::vector<PuppetSlot> slots;  // in drawing order, back to front
    std::vector<PuppetRegion> regions;
    std::vector<PuppetAnimation> animations;
};

struct PuppetFiles {
    std::string json, atlas;
    std::vector<uint8_t> page;
    std::string pageName;
};

// Lays the regions out on one page and writes the three files. Every timeline of an animation
// starts at time 0 and every looping animation ends where it began.
PuppetFiles writePuppet(const Puppet& puppet);

// The three puppets of the game.
Puppet makeBuilder();
Puppet makeGirl(int which);  // 1 or 2
Puppet makeDog();
