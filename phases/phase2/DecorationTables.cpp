/*
 * Holds the room's state in global arrays that outlive the screen. The touch code fills an item's
 * entry when the item is let go, restoreItem reads it back when the screen is built again, and
 * wiping resets the full range, including indexes that belong to no item.
 */
#include "phases/phase2/DecorationTables.h"

#include "toolkit/Nodes.h"

bool set_object[kDecorationEntries] = {};
int obj_zorder[kDecorationEntries] = {};
vellum::Vec2 loc_Move[kDecorationEntries] = {};
float rot_obj[kDecorationEntries] = {};
float scale_obj[kDecorationEntries] = {};

void wipeDecorationTables() {
    for (int i = 0; i < kDecorationEntries; ++i) {
        set_object[i] = false;
        obj_zorder[i] = 0;
        rot_obj[i] = 0;
        scale_obj[i] = 0;
        loc_Move[i] = {-100, -100};
    }
}

std::string decorationPicture(int category, int item) {
    // By category 1..5: the sticker, frame, table, binoculars and ornament pictures.
    static const char* const kItemPicture[6] = {"",
                                                "P2_sticker%d.png",
                                                "P2_frame2_%d.png",
                                                "P2_table2_%d.png",
                                                "P2_durbeen2_%d.png",
                                                "P2_decortion2_%d.png"};
    // The range test runs before the subscript, so a category outside 1..5 gives an empty string
    // instead of a read past the six entries. The item number is passed on unchecked.
    return category >= 1 && category <= 5 ? fileName(kItemPicture[category], item) : std::string();
}
