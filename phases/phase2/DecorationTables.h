#pragma once
// The decorated room, remembered for the life of the process: five tables of 100 entries indexed
// by 10 x category + item (categories and items 1 to 5). Never saved.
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
