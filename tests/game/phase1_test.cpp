/*
 * Plays the house-building phase on the simulator, from the popup through building, painting and
 * the welcome board to the finale, and checks what each tap changes. The helpers form a chain:
 * open() brings the phase up, openWithHouse() picks a house, build() taps until buildStep reaches
 * 6, and paint() picks a colour and taps until it reaches 8. Each needs the state the one before
 * it leaves. Many waits stand just past a pause in the game, so a changed delay there means a
 * changed wait here. Tests that loop over cases reset the director and clear the log after each,
 * because sounds are counted from that log.
 */
#include <optional>
#include <set>
#include <vector>

#include "GameTest.h"
#include "phases/phase1/phase1_buildView.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "toolkit/HintAnimation.h"
#include "spine/SkeletonAnimation.h"

using namespace vellum;

namespace {

class Phase1Test : public GameTest {
protected:
    // Launches the whole game first and then swaps the phase in, skipping the title and level
    // screens. The frame lets the replacement take effect before the layer is looked up.
    phase1_buildView* open() {
        launch();
        Director::getInstance()->replaceScene(phase1_buildView::scene());
        frames(1);
        return layer<phase1_buildView>();
    }
    void tapAt(Vec2 p) { tap(p.x, p.y); }
    // Chooses a house through the popup (house 2 after the Next arrow) and waits for the ring.
    phase1_buildView* openWithHouse(int house) {
        phase1_buildView* p = open();
        if (house == 2) tap(810, 384);
        tap(512, 384);
        // The ring shows 2.2 s after the choice, and a build tap before that does nothing.
        seconds(2.3);
        return p;
    }
    // Adds up the plays of all nine praise lines, so a test can ask whether one was spoken without
    // caring which. Compare it with a count taken earlier, as the total keeps growing through a
    // run.
    size_t appreciations() const {
        size_t n = 0;
        for (const char* line : {"WOW .mp3", "HMM LOVELY .mp3", "YES THAT'S PERFECT .mp3", "LOVELY .mp3",
                                 "PERFECT .mp3", "THAT'S BEAUTIFUL.mp3", "VERY GOOD.mp3", "WONDERFUL .mp3",
                                 "WOW THAT'S BEAUTIFUL.mp3"})
            n += effectsOf(line);
        return n;
    }
    // Builds the house completely, tap by tap at the marked place.
    void build(phase1_buildView* p) {
        // Relies on each tap moving buildStep on; a tap that is refused would be repeated without
        // end. The 2.1 s outlast the 2 s in which the listener is off after a tap, and by then the
        // target stands at its next place.
        while (p->buildStep >= 1 && p->buildStep <= 5) {
            tapAt(p->tapTarget->getPosition());
            seconds(2.1);
        }
    }
    void paint(phase1_buildView* p, int colour) {
        seconds(3.5);  // the colour panel slides in
        auto& swatches = p->houseNo == 1 ? p->houseOneSwatches : p->houseTwoSwatches;
        // Colours count from 1 but the swatches from 0, so colour 2 is swatch 1. Swatch positions
        // are relative to the panel, while a tap needs screen coordinates.
        tapAt(p->colourPanel->convertToWorldSpace(swatches[static_cast<size_t>(colour - 1)]->getPosition()));
        seconds(0.2);
        // Step 7 lasts for the whole painting, however many taps the house takes; the last tap
        // moves it to 8.
        while (p->buildStep == 7) {
            tapAt(p->tapTarget->getPosition());
            seconds(2.1);
        }
    }
};

// What one build tap does: the shapes that appear, whether the builder hops, whether praise
// follows, and where the ring goes next. The last tap of a house has no next place.
struct BuildRow {
    std::vector<int> shapes;
    bool hops;
    double appreciation;  // 0: none
    std::optional<Vec2> next;
};

}  // namespace

TEST_F(Phase1Test, BuildTapsShowTheShapesHopAndMoveTheRingAsEachHouseSays) {
    // Indexed by house number, so entry 0 stays empty. For example, the second tap on house 1
    // shows shape 2, makes the builder hop, earns a line and sends the ring to (416, 384).
    const std::vector<BuildRow> houses[3] = {
        {},
        {{{1}, false, 0, Vec2{415, 391}},
         {{2}, true, 2.0, Vec2{416, 384}},
         {{3}, false, 2.0, Vec2{328, 386}},
         {{4}, false, 2.0, Vec2{430, 690}},
         {{5}, true, 0, std::nullopt}},
        {{{1}, false, 0, Vec2{705, 496}},
         {{2}, true, 0.1, Vec2{476, 431}},
         {{3}, false, 0, Vec2{603, 457}},
         {{4, 6}, false, 0.1, Vec2{329, 610}},
         {{5}, true, 0, std::nullopt}},
    };
    for (int house = 1; house <= 2; ++house) {
        SCOPED_TRACE(house);
        phase1_buildView* p = openWithHouse(house);
        ASSERT_EQ(p->houseNo, house);
        EXPECT_EQ(p->tapTarget->getPosition(), Vec2(579, 209));
        EXPECT_EQ(p->builder->getPosition(), Vec2(150, 140));
        for (size_t i = 0; i < houses[house].size(); ++i) {
            const BuildRow& row = houses[house][i];
            SCOPED_TRACE(i + 1);
            // Position and sound counts are taken before the tap, since the checks below look at
            // how much they change.
            Vec2 builderBefore = p->builder->getPosition();
            size_t linesBefore = appreciations();
            size_t knocks = effectsOf("hammerUI.mp3");
            tapAt(p->tapTarget->getPosition());
            // Row 0 is tapped at step 1, so the step after row i is i + 2. It moves at once, while
            // the shapes are still hidden and come up within about a second.
            EXPECT_EQ(p->buildStep, static_cast<int>(i) + 2);
            for (int n : row.shapes)
                EXPECT_FALSE((house == 1 ? p->houseOneShapes[n] : p->houseTwoShapes[n])->isVisible());
            seconds(1.05);
            for (int n : row.shapes)
                EXPECT_TRUE((house == 1 ? p->houseOneShapes[n] : p->houseTwoShapes[n])->isVisible()) << n;
            EXPECT_EQ(effectsOf("hammerUI.mp3"), knocks + 2);
            // A hop ends two points higher than it started.
            EXPECT_NEAR(p->builder->getPositionY() - builderBefore.y, row.hops ? 2 : 0, 1e-3);
            // The two waits make 2.1 s in all, past the touch pause, so the next row's tap is
            // accepted.
            seconds(1.05);
            EXPECT_EQ(appreciations(), linesBefore + (row.appreciation > 0 ? 1 : 0));
            if (row.next) {
                EXPECT_EQ(p->tapTarget->getPosition(), *row.next);
            }
        }
        EXPECT_EQ(p->buildStep, 6);
        // Far off the screen, where no touch can hit it: building is over and the colour choice
        // comes next.
        EXPECT_EQ(p->tapTarget->getPosition(), Vec2(100000, 100000));
        seconds(1.5);
        EXPECT_EQ(effectsOf("choose the color of your house.mp3"), 1u);
        // Only the chosen house's swatches are offered; the other set is scaled to nothing.
        for (auto* s : house == 1 ? p->houseTwoSwatches : p->houseOneSwatches) EXPECT_EQ(s->getScaleX(), 0);
        Director::getInstance()->reset();
        events->clear();
    }
}

TEST_F(Phase1Test, TapsOutsideTheRingAndWithinTheTouchPauseDoNothing) {
    phase1_buildView* p = openWithHouse(1);
    tap(900, 700);
    EXPECT_EQ(p->buildStep, 1);
    EXPECT_EQ(effectsOf("Tap Button.mp3"), 1u);  // only the house choice's
    tapAt(p->tapTarget->getPosition());
    EXPECT_EQ(p->buildStep, 2);
    // The tap below is aimed at the target's own place, so only the touch pause can be what
    // refuses it.
    seconds(1.0);
    tapAt(p->tapTarget->getPosition());  // the listener is off for 2 s
    EXPECT_EQ(p->buildStep, 2);
}

TEST_F(Phase1Test, ADoubleTapOnTheFirstHouseChoosesItOnceAndBuildingStartsWithTheRing) {
    phase1_buildView* p = open();
    tap(579, 209);  // inside the first house's preview, where the first ring will be
    ASSERT_EQ(p->houseNo, 1);
    seconds(0.3);
    tap(579, 209);  // the second tap of the double tap
    EXPECT_EQ(p->buildStep, 1);
    // Together with the 0.3 s above, this puts the third tap about 2 s after the choice, just
    // short of the ring.
    seconds(1.7);
    tap(579, 209);  // just before the ring shows, 2.2 s after the choice
    EXPECT_EQ(p->buildStep, 1);
    // One button sound means the house was not chosen again, and no hammer means that nothing was
    // built early.
    EXPECT_EQ(effectsOf("Tap Button.mp3"), 1u);
    EXPECT_EQ(effectsOf("hammerUI.mp3"), 0u);
    seconds(0.2);
    EXPECT_EQ(phase1_hint->getRing()->getPosition(), Vec2(579, 209));
    EXPECT_EQ(phase1_hint->getRing()->getOpacity(), 255);
    tap(579, 209);  // with the ring: the first build tap
    EXPECT_EQ(p->buildStep, 2);
}

TEST_F(Phase1Test, TheCallToChooseAHouseIsLeftOutOnceAHouseIsChosen) {
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        open();
        if (chosen) {
            seconds(1.0);
            tap(512, 384);
        }
        seconds(3.5);
        // Either recording may serve as the call, so both are added up: exactly one without a
        // choice, none after it.
        EXPECT_EQ(effectsOf("SELECT A HOUSE .mp3") + effectsOf("SELECT A HOUSE OF YOUR CHOICE .mp3"), chosen ? 0u : 1u);
        Director::getInstance()->reset();
        events->clear();
    }
}

TEST_F(Phase1Test, PopupArrowsSwitchThePreviewOnceAndOnlyTheShownHouseCanBeChosen) {
    phase1_buildView* p = open();
    tap(810, 384);
    tap(810, 384);  // dimmed now: nothing
    EXPECT_EQ(effectsOf("Other button.mp3"), 1u);
    // The hidden preview is scaled to zero rather than made invisible, so the scale tells which
    // house is shown.
    EXPECT_EQ(p->houseOnePreview->getScaleX(), 0);
    EXPECT_EQ(p->houseTwoPreview->getScaleX(), 1.0f);
    tap(210, 384);
    EXPECT_EQ(p->houseOnePreview->getScaleX(), 1.0f);
    seconds(0.5);
    // The same spot chooses whichever house is shown; getting house 1 here shows that the way back
    // through the arrows counted.
    tap(512, 384);
    EXPECT_EQ(p->houseNo, 1);
    EXPECT_FALSE(p->previewNextButton->isEnabled());
    sim->key(KeyCode::Back);  // does nothing in phase 1
    EXPECT_EQ(sceneName(), "phase1_buildView");
}

struct PaintCase {
    int house, colour;
    // After painting: the coloured parts visible and the shapes still visible.
    std::vector<int> partsShown;
    std::vector<int> shapesLeft;
    // Each painting tap knocks twice and moves colourStep on by one, which is why it ends one
    // above this number.
    int taps;
};

TEST_F(Phase1Test, PaintingShowsEveryPartOfTheColourAndReplayStartsOver) {
    const std::vector<PaintCase> cases = {
        {1, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {}, 5},
        {1, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {}, 5},
        {2, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 6},
    };
    for (const auto& c : cases) {
        // The trace number joins both values: 23 is house 2 in colour 3.
        SCOPED_TRACE(c.house * 10 + c.colour);
        phase1_buildView* p = openWithHouse(c.house);
        build(p);
        // Counted after building, because the build taps hammer too. With 6 painting taps the
        // count must grow by 12.
        size_t knocks = effectsOf("hammerUI.mp3");
        paint(p, c.colour);
        EXPECT_EQ(p->colourNo, c.colour);
        EXPECT_EQ(p->buildStep, 8);
        EXPECT_EQ(effectsOf("hammerUI.mp3"), knocks + 2 * static_cast<size_t>(c.taps));
        EXPECT_EQ(p->colourStep, c.taps + 1);
        for (int n : c.partsShown) {
            auto* part = c.house == 1 ? p->houseOneParts[c.colour][n] : p->houseTwoParts[c.colour][n];
            EXPECT_TRUE(part->isVisible()) << "part " << n;
        }
        int shapes = c.house == 1 ? 5 : 6;
        for (int n = 1; n <= shapes; ++n) {
            auto* s = c.house == 1 ? p->houseOneShapes[n] : p->houseTwoShapes[n];
            // Every plain shape must be gone by the end, its place taken by coloured parts.
            EXPECT_FALSE(s->isVisible()) << "shape " << n;
        }
        // The buttons come in on the left 2 s + 2 s after the last tap; replay is possible then.
        tap(70, 360);  // the replay button is not shown yet: nothing
        EXPECT_EQ(p->buildStep, 8);
        seconds(4.1);
        EXPECT_TRUE(p->replayButton->isVisible());
        tap(70, 360);
        // Replay goes back to the colour choice, not to the first build step, so the plain shapes
        // stand again and the builder is back at his starting place.
        EXPECT_EQ(p->buildStep, 6);
        for (int n = 1; n <= shapes; ++n)
            EXPECT_TRUE((c.house == 1 ? p->houseOneShapes[n] : p->houseTwoShapes[n])->isVisible());
        EXPECT_FALSE((c.house == 1 ? p->houseOneParts[c.colour][1] : p->houseTwoParts[c.colour][1])->isVisible());
        EXPECT_EQ(p->builder->getPosition(), Vec2(150, 140));
        Director::getInstance()->reset();
        events->clear();
    }
}

namespace {
// What one painting tap changes by itself; the test adds the rows up to know the whole picture
// after each tap.
struct PaintRow {
    std::vector<int> parts;         // shown a second after the tap
    std::vector<int> shapesHidden;  // hidden a second after the tap
    bool hops;
    bool appreciation;
    std::optional<Vec2> next;  // none: the painting is done
    bool ringSoon;             // the next ring shows after 0.1 s instead of 2 s
};
struct PaintRows {
    int house, colour;
    std::vector<PaintRow> rows;
};
}  // namespace

TEST_F(Phase1Test, EachPaintingTapShowsItsPartsHidesItsShapesAndMovesTheRingAsTheColourSays) {
    const std::vector<PaintRows> cases = {
        {1, 1,
         {{{1}, {1}, false, false, Vec2{476, 431}, false},
          {{2}, {2}, false, true, Vec2{320, 402}, false},
          {{3}, {4}, false, false, Vec2{542, 414}, false},
          {{4}, {3}, true, true, Vec2{468, 695}, false},
          {{5, 6, 8, 7}, {5}, true, false, std::nullopt, false}}},
        {1, 3,
         {{{1}, {1}, false, false, Vec2{476, 431}, false},
          {{2}, {2}, false, true, Vec2{320, 402}, false},
          {{3}, {4}, false, false, Vec2{603, 457}, false},
          {{4}, {4, 3}, true, true, Vec2{468, 695}, false},
          {{5, 6, 8, 7}, {5}, true, false, std::nullopt, false}}},
        {2, 1,
         {{{1}, {1}, false, true, Vec2{705, 496}, false},
          {{2}, {2}, true, false, Vec2{603, 457}, false},
          {{3, 5}, {6, 4}, true, true, Vec2{476, 431}, false},
          {{4}, {4, 3}, false, false, Vec2{329, 610}, false},
          {{8}, {}, false, true, Vec2{352, 650}, true},
          {{6, 7, 9}, {5}, false, false, std::nullopt, false}}},
        {2, 3,
         {{{1}, {1}, true, true, Vec2{705, 496}, false},
          {{2}, {2}, true, false, Vec2{603, 457}, false},
          {{3, 5}, {6, 4}, true, true, Vec2{476, 431}, false},
          {{4}, {4, 3}, false, false, Vec2{329, 610}, false},
          {{8}, {}, false, true, Vec2{352, 650}, true},
          {{6, 7, 9}, {5}, false, false, std::nullopt, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.house * 10 + c.colour);
        phase1_buildView* p = openWithHouse(c.house);
        build(p);
        seconds(3.5);  // the colour panel slides in
        auto& swatches = c.house == 1 ? p->houseOneSwatches : p->houseTwoSwatches;
        tapAt(p->colourPanel->convertToWorldSpace(swatches[static_cast<size_t>(c.colour - 1)]->getPosition()));
        seconds(0.2);
        ASSERT_EQ(p->buildStep, 7);
        int shapeCount = c.house == 1 ? 5 : 6, partCount = c.house == 1 ? 8 : 9;
        auto shape = [&](int n) { return c.house == 1 ? p->houseOneShapes[n] : p->houseTwoShapes[n]; };
        auto part = [&](int n) {
            return c.house == 1 ? p->houseOneParts[c.colour][n] : p->houseTwoParts[c.colour][n];
        };
        // These sets grow from tap to tap, so every part and shape is checked each time, and one
        // that changes too early fails as well. After the second tap on house 1 in colour 1, parts
        // 1 and 2 show and shapes 3, 4 and 5 remain. A shape named in two rows, such as 4, does no
        // harm in a set.
        std::set<int> partsShown, shapesHidden;
        // Painting starts where building did. Taps follow the table's places rather than
        // tapTarget, so a ring that went elsewhere would be missed.
        Vec2 place{579, 209};
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const PaintRow& row = c.rows[i];
            SCOPED_TRACE(i + 1);
            float builderY = p->builder->getPositionY();
            size_t lines = appreciations();
            tapAt(place);
            seconds(1.05);
            partsShown.insert(row.parts.begin(), row.parts.end());
            shapesHidden.insert(row.shapesHidden.begin(), row.shapesHidden.end());
            for (int n = 1; n <= partCount; ++n) EXPECT_EQ(part(n)->isVisible(), partsShown.count(n) == 1) << "part " << n;
            for (int n = 1; n <= shapeCount; ++n)
                EXPECT_EQ(shape(n)->isVisible(), shapesHidden.count(n) == 0) << "shape " << n;
            EXPECT_NEAR(p->builder->getPositionY() - builderY, row.hops ? 2 : 0, 1e-3);
            // About a second after the tap the next ring is still invisible, except where it comes
            // after 0.1 s, as on the fifth tap of house 2.
            EXPECT_EQ(phase1_hint->getRing()->getOpacity(), row.ringSoon ? 255 : 0);
            seconds(1.0);
            EXPECT_EQ(appreciations(), lines + (row.appreciation ? 1 : 0));
            // The last tap has no next ring, so the ring checks below are left out for it.
            if (!row.next) break;
            EXPECT_EQ(p->tapTarget->getPosition(), *row.next);
            EXPECT_EQ(phase1_hint->getRing()->getPosition(), *row.next);
            EXPECT_EQ(phase1_hint->getRing()->getOpacity(), 255);
            place = *row.next;
        }
        EXPECT_EQ(p->buildStep, 8);
        EXPECT_EQ(p->tapTarget->getPosition(), Vec2(100000, 100000));
        Director::getInstance()->reset();
        events->clear();
    }
}

TEST_F(Phase1Test, BoardsHangWhereTheTableSaysAndTheFinaleShowsTheFinishedHouse) {
    // The board has two places because the finale draws the house anew on a layer of its own.
    struct BoardCase {
        int house, board;
        Vec2 duringChoice, inFinale;
    };
    const std::vector<BoardCase> cases = {
        {1, 3, {589, 540}, {512, 430}},
        {2, 5, {698, 300}, {641, 429}},
        {2, 6, {620, 375}, {524, 426}},
    };
    // Heights of the thumbnails inside the board panel, indexed by board number; slot 0 is only
    // there so that counting starts at 1.
    const float thumbY[7] = {0, 676, 593, 493, 387, 252, 152};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.house * 10 + c.board);
        phase1_buildView* p = openWithHouse(c.house);
        build(p);
        paint(p, 2);
        seconds(4.1);
        EXPECT_FALSE(p->nextStepButton->isVisible() && p->buildStep != 8);
        tap(70, 250);  // next step: the board panel
        EXPECT_EQ(p->buildStep, 9);
        // Hidden again until a board is chosen, so the finale cannot be reached without one.
        EXPECT_FALSE(p->nextStepButton->isVisible());
        seconds(2.5);
        EXPECT_EQ(effectsOf("SELECT A WELLCOME BOARD .mp3"), 1u);
        tapAt(p->boardPanel->convertToWorldSpace({944, thumbY[c.board]}));
        EXPECT_EQ(p->boardNo, c.board);
        Sprite* board = c.house == 1 ? p->houseOneBoard : p->houseTwoBoard;
        EXPECT_TRUE(board->isVisible());
        EXPECT_EQ(board->getPosition(), c.duringChoice);
        EXPECT_TRUE(p->nextStepButton->isVisible());
        seconds(0.5);
        // The same button now leads on to the finale, because a board has been chosen.
        tap(70, 250);  // the finale
        EXPECT_EQ(p->finalLayer->getScaleX(), 1.0f);
        EXPECT_EQ(p->finalBoard->getPosition(), c.inFinale);
        char house[32], tag[32];
        // The colour in the name is the 2 passed to paint() above. House 2 with board 5 gives
        // House_2_Color_2.png and house2_tag_5.png.
        std::snprintf(house, sizeof house, "House_%d_Color_2.png", c.house);
        std::snprintf(tag, sizeof tag, "house%d_tag_%d.png", c.house, c.board);
        EXPECT_EQ(p->finalHouse->getTextureFile(), house);
        EXPECT_EQ(p->finalBoard->getTextureFile(), tag);
        EXPECT_EQ(effectsOf("LOOK YOUR HOUSE IS READY NOW.mp3"), 1u);
        EXPECT_EQ(effectsOf("two girl cheer.mp3"), 1u);
        seconds(2.0);
        // A lower bound, as the exact number of claps by now is not what is checked.
        EXPECT_GE(effectsOf("CLAP.mp3"), 3u);
        // Brings the time since the finale began to about 5.1 s.
        seconds(3.1);
        EXPECT_EQ(effectsOf("particle 2.mp3"), 1u);
        EXPECT_GT(phase1_setting->menuButton->getNumberOfRunningActions(), 0u);  // the home button pulses
        Director::getInstance()->reset();
        events->clear();
    }
}

TEST_F(Phase1Test, TwoQuickBoardsThatEarnALinePlayItOnce) {
    phase1_buildView* p = openWithHouse(1);
    build(p);
    paint(p, 1);
    seconds(4.1);
    tap(70, 250);
    seconds(2.5);
    // Building and painting have already earned praise, so only the growth from here on counts.
    size_t before = appreciations();
    tapAt(p->boardPanel->convertToWorldSpace({944, 676}));  // board 1
    seconds(0.5);
    tapAt(p->boardPanel->convertToWorldSpace({944, 493}));  // board 3
    seconds(0.5);
    EXPECT_EQ(appreciations(), before + 1);
    // Board 5 is tapped about 2.5 s after board 3 and 3 s after board 1, late enough to earn a
    // line of its own.
    seconds(2.0);
    tapAt(p->boardPanel->convertToWorldSpace({944, 252}));  // board 5, after the guard
    seconds(0.1);
    EXPECT_EQ(appreciations(), before + 2);
}

TEST_F(Phase1Test, TheHomeButtonLeadsBackToLevelSelection) {
    phase1_buildView* p = openWithHouse(1);
    EXPECT_TRUE(phase1_setting->isVisible());
    // Checked first because the tap below uses this x; a moved button then shows up here rather
    // than as a missing scene change.
    EXPECT_EQ(phase1_setting->menuButton->getPositionX(), 840);
    (void)p;
    tap(840, 695);
    seconds(0.2);
    EXPECT_EQ(events->of("scene").back()["name"], "Level_Screen1");
}
