/*
 * Declares the layer that holds all state and nodes of the phase; set-up and play flow are
 * implemented apart but work on the same members. buildStep drives everything: 0 is the house
 * choice, 1 to 5 the build taps, 6 the colour choice, 7 the painting, 8 the wait for next or
 * replay, and 9 the board choice. A touch or button acts according to that step and then advances
 * it. Delayed effects run through the scheduled call-backs, which take a time they do not use.
 * houseNo selects the set of pieces, so it must be set before the private helpers are called.
 */
#pragma once
// Phase 1: choose one of two tree houses, build it in five taps while the builder hammers, paint
// it in one of three colours, hang a welcome board, and see the finished house with the girls.
#include <array>

#include "base/Geometry.h"
#include "scene/Scene.h"

namespace vellum {
class Sprite;
class ParticleSystem;
class Menu;
class MenuItemImage;
class SkeletonAnimation;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace vellum
class SkeletonSprite;

class phase1_buildView : public vellum::Layer {
public:
    static vellum::Scene* scene();
    static phase1_buildView* create();
    bool init() override;

    // button call-backs
    void Next();
    void Pre();
    void Nxt();
    void Reset();
    // touches
    bool onTouchesBegan(vellum::Touch* touch, vellum::Event* event);
    // scheduled call-backs
    void startSound(float dt);
    void selectHouseSound(float dt);
    void BuildHouseSound(float dt);
    void showsetting(float dt);
    void appreciation(float dt);
    void chooseColorSound(float dt);
    void selectSignSound(float dt);
    void setTouch(float dt);
    // In spite of its name it brings the next and replay buttons onto the screen; it is the
    // builder who leaves.
    void setPositionOUTOFSCREEN(float dt);
    void resetSound(float dt);
    void viewComplete(float dt);
    void directToLevelScreen(float dt);
    void EnabledKeyBack(float dt);

    void create_house_one();
    void create_house_two();
    void hammerAnimation();
    void hammerParticleAction();

    // state
    int buildStep = 0;
    // The row of the paint table for the next paint tap. chooseColour() sets it to 1, also after a
    // replay.
    int colourStep = 0;
    // 0 until the choice, then 1 or 2. The helpers below treat any value but 1 as house two.
    int houseNo = 0;
    // 1 to 3 once chosen; paintTap() subtracts 1 to index the per-colour fields.
    int colourNo = 0;
    int boardNo = 0;
    // 1 for two seconds after a board has earned praise, so quick taps do not stack voice lines.
    int appreciationBusy = 0;
    vellum::Vec2 builderHome;
    // In this layer's coordinates. The panels slide, so it must be converted before it is compared
    // with their children.
    vellum::Vec2 touchPoint;

    // nodes
    vellum::Sprite* background = nullptr;
    vellum::ParticleSystem* skyParticles = nullptr;
    vellum::Sprite* tapTarget = nullptr;
    vellum::SkeletonAnimation* builder = nullptr;
    SkeletonSprite* hammerSparks = nullptr;
    vellum::Layer* finalLayer = nullptr;
    vellum::Sprite* treeBack = nullptr;
    vellum::Sprite* finalHouse = nullptr;
    vellum::Sprite* treeFront = nullptr;
    vellum::Sprite* stairs = nullptr;
    vellum::Sprite* girl1Shadow = nullptr;
    vellum::SkeletonAnimation* girl1 = nullptr;
    vellum::Sprite* girl2Shadow = nullptr;
    vellum::SkeletonAnimation* girl2 = nullptr;
    vellum::Sprite* finalBoard = nullptr;
    vellum::Layer* choicePopup = nullptr;
    vellum::Sprite* popupBack = nullptr;
    vellum::Sprite* popupFrame = nullptr;
    vellum::Sprite* houseOnePreview = nullptr;
    vellum::Sprite* houseTwoPreview = nullptr;
    vellum::MenuItemImage* previewNextButton = nullptr;
    vellum::MenuItemImage* previewPrevButton = nullptr;
    vellum::Layer* colourPanel = nullptr;
    vellum::Sprite* colourPanelBack = nullptr;
    std::array<vellum::Sprite*, 3> houseOneSwatches{};
    std::array<vellum::Sprite*, 3> houseTwoSwatches{};
    vellum::Layer* boardPanel = nullptr;
    vellum::Sprite* boardPanelBack = nullptr;
    std::array<vellum::Sprite*, 6> boardThumbs{};
    vellum::MenuItemImage* nextStepButton = nullptr;
    vellum::Menu* nextStepMenu = nullptr;
    vellum::MenuItemImage* replayButton = nullptr;
    vellum::Menu* replayMenu = nullptr;
    vellum::EventListenerKeyboard* keyListener = nullptr;
    vellum::EventListenerTouchOneByOne* touchListener = nullptr;

    // house pieces, built at the house choice; index 0 unused so that numbers read as in the tables
    vellum::Layer* houseOneLayer = nullptr;
    std::array<vellum::Sprite*, 6> houseOneShapes{};
    // Indexed by colour, then by part number.
    std::array<std::array<vellum::Sprite*, 9>, 4> houseOneParts{};
    vellum::Sprite* houseOneBoard = nullptr;
    vellum::Layer* houseTwoLayer = nullptr;
    std::array<vellum::Sprite*, 7> houseTwoShapes{};
    std::array<std::array<vellum::Sprite*, 10>, 4> houseTwoParts{};
    vellum::Sprite* houseTwoBoard = nullptr;

private:
    void chooseHouse(int house);
    void buildTap();
    void chooseColour();
    void paintTap();
    void chooseBoard();
    void openBoardChoice();
    void showFinale();
    void hop();
    vellum::Sprite* shape(int n) const;
    vellum::Sprite* part(int colour, int n) const;
    // Null until chooseHouse() has built the pieces.
    vellum::Layer* houseLayer() const { return houseNo == 1 ? houseOneLayer : houseTwoLayer; }
    vellum::Sprite* houseBoard() const { return houseNo == 1 ? houseOneBoard : houseTwoBoard; }
    const std::array<vellum::Sprite*, 3>& swatches() const { return houseNo == 1 ? houseOneSwatches : houseTwoSwatches; }
};
