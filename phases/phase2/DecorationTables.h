#pragma once
// The decorated room, remembered for the life of the process: five tables of 100 entries indexed
// by 10 x category + item (categories and items 1 to 5). Never saved.
#include <string>

#include "base/Geometry.h"

constexpr int kDecorationEntries = 100;

extern bool set_object[kDecorationEntries];
extern int obj_zorder[kDecorationEntries];
extern vellum::Vec2 loc_Move[kDecorationEntries];
extern float rot_obj[kDecorationEntries];
extern float scale_obj[kDecorationEntries];

inline int decorationIndex(int category, int item) { return 10 * category + item; }

// Empties the room: flags, z-orders, turns and scales 0; positions off-screen at (-100, -100).
void wipeDecorationTables();

// The room picture of item 1..5 of category 1..5 ("P2_sticker3.png", "P2_frame2_4.png", ...), the same in
// phase 2, where it is placed, and phase 3, where the room is shown again.
std::string decorationPicture(int category, int item);
