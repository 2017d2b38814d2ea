#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

// Every picture of the pack: its file name, its size and how to draw it. Each screen's file
// adds its own pictures (pictures/*.cpp).
struct PictureRecipe {
    std::string name;
    int width = 0, height = 0;
    std::function<void(Canvas&)> paint;
};

class PictureBook {
public:
    void add(std::string name, int width, int height, std::function<void(Canvas&)> paint) {
        recipes_.push_back({std::move(name), width, height, std::move(paint)});
    }
    const std::vector<PictureRecipe>& recipes() const { return recipes_; }

private:
    std::vector<PictureRecipe> recipes_;
};

void addShellPictures(PictureBook& book);
void addFrontPictures(PictureBook& book);
void addToolkitPictures(PictureBook& book);
void addPhase1Pictures(PictureBook& book);
void addPhase1HousePictures(PictureBook& book);
void addPhase2Pictures(PictureBook& book);
void addPhase3Pictures(PictureBook& book);
void addPhase4Pictures(PictureBook& book);
void addPhase5Pictures(PictureBook& book);
void addPageIcons(PictureBook& book);  // the browser page's, left out of its pack
// All of the above and the particle textures: every picture of the pack.
void addAllPictures(PictureBook& book);
