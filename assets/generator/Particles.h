#pragma once
#include <string>
#include <vector>

#include "PictureBook.h"

// The particle definitions of the game (property-list XML with the usual particle-designer keys)
// and the small textures they name.
struct ParticleDefinition {
    std::string name;     // the .plist file
    std::string texture;  // the .png it names; part of the pack
    std::string plist;    // the file's text
};

std::vector<ParticleDefinition> particleDefinitions();
void addParticleTextures(PictureBook& book);
