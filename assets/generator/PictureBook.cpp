/*
 * Fills one book by calling each group's add function in turn, so recipes follow this list's
 * order.
 */
#include "PictureBook.h"

#include "Particles.h"

void addAllPictures(PictureBook& book) {
    for (auto add : {addShellPictures, addFrontPictures, addToolkitPictures, addPhase1Pictures, addPhase1HousePictures,
                     addPhase2Pictures, addPhase3Pictures, addPhase4Pictures, addPhase5Pictures, addPageIcons,
                     addParticleTextures})
        add(book);
}
