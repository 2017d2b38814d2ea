#include "phases/phase2/DecorationTables.h"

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
