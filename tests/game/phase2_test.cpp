/*
 * Drives the room-decoration phase through a simulated host: raw touches and elapsed seconds go
 * in, and sprite state, the global decoration tables and the log of played sounds are compared
 * with what is expected. Tests start from `open`, which fills the tables and then builds the
 * scene, or from `openAndWait`, which also lets the category buttons arrive. Most waits are tied
 * to animation times, and touches are switched off during several animations, so a shortened wait
 * can make a later touch vanish without an error. Two pure functions, for resizing and turning
 * with two fingers, are also checked directly.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameTest.h"
#include "input/EventDispatcher.h"
#include "input/Listeners.h"
#include "phases/phase2/DecorationTables.h"
#include "phases/phase2/P2_Room_Decoration.h"
#include "phases/phase2/TwoFingerTurn.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"

using namespace vellum;

namespace {

using Raw = ScriptCommand::RawTouch;

// The compliments of each category, by the random number modulo 5.
const std::vector<std::string> kCompliments[6] = {
    {},
    {"NICE TEDDY .mp3", "WOW THAT'S SWEET .mp3", "SO CUTE .mp3", "AW THAT'S MY FAVORITE .mp3", "LOVELY .mp3"},
    {"THE FRAME LOOKS BEAUTIFUL.mp3", "PERFECT .mp3", "THAT'S SO NICE .mp3", "AMAZING .mp3", "FANTASTIC .mp3"},
    {"GREAT FURNITURE .mp3", "AHA THIS FURNITURE LOOKS VERY NICE .mp3", "HMM WOW .mp3", "IT'S SO BEAUTIFUL.mp3",
     "GREAT CHOICE .mp3"},
    {"LOVELY CHOICE .mp3", "PERFECT .mp3", "THAT'S SO NICE .mp3", "AMAZING .mp3", "FANTASTIC .mp3"},
    {"LOVELY CHOICE .mp3", "THAT'S SO PERFECT .mp3", "AW VERY NICE .mp3", "SO PREETY .mp3", "WONDERRFUL .mp3"}};

// One decoration already in the room before the scene is built. `d` is the category followed by
// the item number, so 23 is item 3 of category 2; it indexes the global tables and the phase's own
// arrays alike.
struct Placed {
    int d;
    Vec2 at;
    float scale, rotation;
    int z;
};

class Phase2Test : public GameTest {
protected:
    // The phase on a fresh room, or on the room given.
    P2_Room_Decoration* open(const std::vector<Placed>& room = {}) {
        // The tables are global, so what an earlier test placed would otherwise show up in this
        // room. They are filled before the scene is created because the phase restores its items
        // from them while it is being built.
        wipeDecorationTables();
        for (const auto& p : room) {
            set_object[p.d] = true;
            loc_Move[p.d] = p.at;
            scale_obj[p.d] = p.scale;
            rot_obj[p.d] = p.rotation;
            obj_zorder[p.d] = p.z;
        }
        launch();
        Director::getInstance()->replaceScene(P2_Room_Decoration::scene());
        // One frame lets the new scene take over before the phase is looked up in it.
        frames(1);
        return layer<P2_Room_Decoration>();
    }
    // The phase with its five category buttons up.
    P2_Room_Decoration* openAndWait(const std::vector<Placed>& room = {}) {
        auto* p = open(room);
        // The last of the five buttons arrives at 7.0 + 0.5 * 4 = 9.0 s, so this leaves half a
        // second to spare. A category tapped earlier may not be in its place yet.
        seconds(9.5);
        return p;
    }
    // The id tells fingers apart across events; calls without one all speak for finger 0.
    void down(Vec2 at, int id = 0) { sim->touches({{TouchPhase::Began, id, at}}); }
    void move(Vec2 at, int id = 0) { sim->touches({{TouchPhase::Moved, id, at}}); }
    void up(Vec2 at, int id = 0) { sim->touches({{TouchPhase::Ended, id, at}}); }
    // Both fingers travel in one batch, so the phase receives them in a single event. Two separate
    // calls would look like two one-finger touches.
    void two(TouchPhase phase, Vec2 a, Vec2 b) { sim->touches({{phase, 0, a}, {phase, 1, b}}); }
    void tapAt(Vec2 p) { tap(p.x, p.y); }

    void openCategory(P2_Room_Decoration* p, int c) {
        // The position is read from the button each time, because after a category has been closed
        // the buttons rest 20 points lower than where they first arrived.
        tapAt(p->categoryPanel[c]->getPosition());
        // Covers the whole opening: the buttons gather, touches come back after about 2 s, and the
        // items are out by 3.55 s.
        seconds(3.6);
    }
    // Takes item i of the open category and leaves it at `to`.
    void takeTo(P2_Room_Decoration* p, int i, Vec2 to) {
        down(p->itemSlot[i]->getPosition());
        // Taking an item switches touches off for half a second. Without this pause the move and
        // the release below would be lost and the item would stay in hand.
        seconds(0.6);
        move(to);
        up(to);
    }
    Sprite* item(P2_Room_Decoration* p, int d) { return p->itemSprite[static_cast<size_t>(d)]; }
    size_t effectCount() const { return events->count("effect"); }
    // Returns the files played since an earlier `effectCount()`, in playing order, so a test can
    // ignore the sounds that came before its own step.
    std::vector<std::string> effectsSince(size_t from) const {
        std::vector<std::string> out;
        auto all = events->of("effect");
        for (size_t i = from; i < all.size(); ++i) out.push_back(all[i]["file"]);
        return out;
    }
};

}  // namespace

TEST_F(Phase2Test, TheRoomIsBuiltInOrderWithTheGirlThePanelAndTwentyFiveHiddenItems) {
    P2_Room_Decoration* p = open();
    ASSERT_NE(p, nullptr);
    struct Row {
        const char* picture;
        Vec2 at;
        int z;
    };
    const Row rows[] = {{"P2_ipad_size.png", {512, 384}, 0}, {"P2_Carpet.png", {517, 162}, 0},
                        {"P2_doorpart.png", {54, 369}, 0},   {"P2_table2.png", {241, 315}, 0},
                        {"P2_table.png", {683, 321}, 0},     {nullptr, {-100, 250}, 0},
                        {"P2_door_02.png", {33, 370}, 0},    {"P2_dustbeen.png", {880, 190}, 0},
                        {"P2_dustbeen.png", {880, 190}, 0},  {"P2_light.png", {515, 707}, 0},
                        {"indication_ero.png", {520.5703f, 729.1641f}, 10000}};
    const auto& kids = p->getChildren();
    ASSERT_GE(kids.size(), std::size(rows));
    // Children are compared by position in the list, not looked up by picture. Nearly all share z
    // order 0, where the order of adding decides what is drawn on top, so adding one in between
    // fails here.
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        if (rows[i].picture) {
            auto* s = dynamic_cast<Sprite*>(kids[i]);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->getTextureFile(), rows[i].picture);
            EXPECT_EQ(kids[i]->getPosition(), rows[i].at);
        } else {
            EXPECT_EQ(kids[i], p->girl);  // already on her way in
        }
        EXPECT_EQ(kids[i]->getLocalZOrder(), rows[i].z);
    }
    EXPECT_FALSE(p->dustbin->isVisible());
    EXPECT_FALSE(p->dustbinTarget->isVisible());
    EXPECT_EQ(p->dustbinTarget->getScaleX(), 0.2f);
    EXPECT_FALSE(p->dragArrow->isVisible());
    // Tags count straight through from 1 to 25, unlike the table index: category 2 item 1 has tag
    // 6 but index 21.
    int tag = 1;
    for (int c = 1; c <= 5; ++c)
        for (int n = 1; n <= 5; ++n) {
            Sprite* s = item(p, decorationIndex(c, n));
            EXPECT_EQ(s->getTextureFile(), decorationPicture(c, n));
            // An item that is not in the room is hidden by a scale of 0, not by its visible flag.
            // Other tests count hidden items the same way.
            EXPECT_EQ(s->getScaleX(), 0);
            EXPECT_EQ(s->getLocalZOrder(), 1);
            EXPECT_EQ(s->getTag(), tag++);
        }
    EXPECT_EQ(p->highestZOrder, 1);
    EXPECT_EQ(hostCalls("multitouchon"), 1u);
    EXPECT_EQ(P2_setting->menuButton->getPositionX(), 980);

    // The girl: her three animations queued, in from the left, four seconds at the door, out again.
    auto anims = events->of("anim");
    // Only the last three entries are read, so animations logged earlier do not matter.
    ASSERT_GE(anims.size(), 3u);
    EXPECT_EQ(anims[anims.size() - 3]["name"], "Idel_near Door_normal_EB");
    EXPECT_EQ(anims[anims.size() - 2]["name"], "Idel_near Door_Happy_EB");
    EXPECT_EQ(anims[anims.size() - 1]["name"], "Ideal_Normal");
    EXPECT_EQ(anims[anims.size() - 1]["loop"], true);
    // Checkpoints from here, in total seconds: at 1.0 she stands at the door, by 3.05 she has
    // laughed, at 6.35 the voice is still silent, by 6.55 it has started, and by 7.15 she is back
    // outside.
    seconds(1.0);
    EXPECT_EQ(p->girl->getPosition(), Vec2(50, 150));
    EXPECT_FLOAT_EQ(p->girl->getScaleX(), 0.75f);
    seconds(2.05);
    EXPECT_EQ(effectsOf("baby 1 long laugh.mp3"), 1u);
    seconds(3.3);
    EXPECT_EQ(effectsOf("TIME TO DECORATE THE ROOM.mp3"), 0u);
    seconds(0.2);
    ASSERT_EQ(effectsOf("TIME TO DECORATE THE ROOM.mp3"), 1u);
    // The phase keeps the sound id of this voice in a global, and the voice is the latest effect
    // in the log at this moment.
    EXPECT_EQ(vocal_finish, events->of("effect").back()["id"].get<unsigned>());
    seconds(0.6);
    EXPECT_EQ(p->girl->getPosition(), Vec2(-100, 250));
    EXPECT_FLOAT_EQ(p->girl->getScaleX(), 0.6f);

    // The back key does nothing.
    size_t effects = effectCount();
    sim->key(KeyCode::Back);
    seconds(1);
    EXPECT_EQ(sceneName(), "P2_Room_Decoration");
    EXPECT_EQ(effectCount(), effects);
}

TEST_F(Phase2Test, CategoryButtonsArriveOneByOneAndPulseEveryFivePointFourSecondsOutOfStep) {
    P2_Room_Decoration* p = open();
    for (int c = 1; c <= 5; ++c) {
        Sprite* b = p->categoryPanel[c];
        // Each button waits 1500 points below its final place, already at its resting scale, so
        // its arrival is purely a movement.
        EXPECT_EQ(b->getPosition(), p->slotPosition[c] - Vec2(0, 1500));
        EXPECT_FLOAT_EQ(b->getScaleX(), 0.8f);
        EXPECT_EQ(b->getLocalZOrder(), 100);
        EXPECT_EQ(p->itemSlot[c]->getScaleX(), 0);
        EXPECT_EQ(p->itemSlot[c]->getLocalZOrder(), 99);
        EXPECT_EQ(p->itemSlotIcon[c]->getTextureFile(), "P2_sticker1_" + std::to_string(c) + ".png");
    }
    // Caught exactly between two arrivals: button 1 is in place at 7.0 s and button 2 needs
    // another half second.
    seconds(7.0);
    EXPECT_EQ(p->categoryPanel[1]->getPosition(), Vec2(60, 590));
    EXPECT_NE(p->categoryPanel[2]->getPosition(), Vec2(60, 490));
    seconds(2.05);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(p->categoryPanel[c]->getPosition(), p->slotPosition[c]);
    // Button c peaks 5.2 s after it arrives (7.0 + 0.5 (c - 1) s), and again 5.4 s later.
    double now = 9.05;
    for (double cycle : {0.0, 5.4})
        for (int c = 1; c <= 5; ++c) {
            SCOPED_TRACE(testing::Message() << "button " << c << " after " << cycle);
            // Button 3, for example, peaks at 12.2 + 1.0 = 13.2 s and again at 18.6 s. The first
            // round ends with button 5 at 14.2 s and the second begins at 17.6 s, so the wait
            // computed below never turns negative.
            double peak = 12.2 + 0.5 * (c - 1) + cycle;
            seconds(peak - now);
            now = peak;
            EXPECT_NEAR(p->categoryPanel[c]->getScaleX(), 1.0f, 0.02f);
            // The next button peaks half a second later and must still be at rest now, which
            // proves they are out of step. Button 5 has no successor to compare with.
            if (c < 5) {
                EXPECT_FLOAT_EQ(p->categoryPanel[c + 1]->getScaleX(), 0.8f);
            }
        }
}

TEST_F(Phase2Test, OpeningACategoryRaisesItsButtonAndPopsOutItsItemsClosingPutsTheButtonsBack) {
    P2_Room_Decoration* p = openAndWait({{23, {500, 500}, 1, 0, 150}});
    tapAt(p->categoryPanel[2]->getPosition());
    EXPECT_EQ(p->openCategory, 2);
    EXPECT_FALSE(p->touchListener->isEnabled());
    EXPECT_EQ(effectsOf("Other button.mp3"), 1u);
    // By now all five buttons have gathered at the top spot, and only the chosen one keeps a size.
    // The others shrink to 0 there, so a tap on that spot can mean just one thing: close the
    // category.
    seconds(1.15);
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(p->categoryPanel[c]->getPosition(), Vec2(60, 680));
        EXPECT_FLOAT_EQ(p->categoryPanel[c]->getScaleX(), c == 2 ? 1.0f : 0);
    }
    // 2.05 s after the tap touches are on again, although the items are checked only at 3.55 s.
    seconds(0.9);
    EXPECT_TRUE(p->touchListener->isEnabled());
    seconds(1.5);
    const char* buttons[] = {"", "P2_frame1_1.png", "P2_frame1_2.png", "P2_frame1_3.png", "P2_frame1_4.png",
                             "P2_frame1_5.png"};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(p->itemSlot[k]->getPosition(), p->slotPosition[k] - Vec2(0, 20));
        EXPECT_FLOAT_EQ(p->itemSlot[k]->getScaleX(), 1.0f);
        EXPECT_EQ(p->itemSlotIcon[k]->getTextureFile(), buttons[k]);
        // Item 3 of the frames is in the room already.
        EXPECT_EQ(p->itemSlot[k]->getOpacity(), k == 3 ? 150 : 255);
        EXPECT_EQ(p->itemSlotIcon[k]->getOpacity(), k == 3 ? 150 : 255);
    }
    // The raised button doubles as the close button while its category is open.
    tapAt({60, 680});
    EXPECT_EQ(p->openCategory, 0);
    EXPECT_FALSE(p->touchListener->isEnabled());
    seconds(2.05);
    EXPECT_TRUE(p->touchListener->isEnabled());
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(p->categoryPanel[k]->getPosition(), p->slotPosition[k] - Vec2(0, 20));
        EXPECT_FLOAT_EQ(p->categoryPanel[k]->getScaleX(), 0.8f);
        EXPECT_EQ(p->itemSlot[k]->getScaleX(), 0);
    }
}

TEST_F(Phase2Test, TakingAnItemPlaysTheVoiceOfItsCategoryAndNumber) {
    enum Voice { None, Compliment, Lamp };
    // Row and column 0 are fillers so that category and item number index the table directly.
    // Items 2 and 4 earn a compliment in every category; the lamp voice belongs to items 1 and 5
    // of category 5.
    const Voice voices[6][6] = {{},
                                {None, None, Compliment, None, Compliment, None},
                                {None, None, Compliment, None, Compliment, None},
                                {None, None, Compliment, None, Compliment, None},
                                {None, None, Compliment, None, Compliment, None},
                                {None, Lamp, Compliment, None, Compliment, Lamp}};
    P2_Room_Decoration* p = openAndWait();
    for (int c = 1; c <= 5; ++c) {
        openCategory(p, c);
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(testing::Message() << "category " << c << " item " << i);
            const int d = decorationIndex(c, i);
            // Must be read before the touch, since the sounds are played while the touch is being
            // handled.
            size_t from = effectCount();
            Vec2 finger = p->itemSlot[i]->getPosition();
            down(finger);
            auto played = effectsSince(from);
            ASSERT_FALSE(played.empty());
            EXPECT_EQ(played[0], "tap button1.mp3");
            std::vector<std::string> rest(played.begin() + 1, played.end());
            switch (voices[c][i]) {
                case None: EXPECT_TRUE(rest.empty()); break;
                case Lamp: EXPECT_EQ(rest, std::vector<std::string>{"NICE LAMP .mp3"}); break;
                case Compliment:
                    // The compliment is random, so it only has to belong to its category; the
                    // exact choice is tested with fixed seeds in the next test.
                    ASSERT_EQ(rest.size(), 2u);
                    EXPECT_NE(std::find(kCompliments[c].begin(), kCompliments[c].end(), rest[0]), kCompliments[c].end())
                        << rest[0];
                    EXPECT_EQ(rest[1], "Other button.mp3");
                    break;
            }
            // Drawn at full size right of the finger, above everything taken so far.
            EXPECT_EQ(item(p, d)->getPosition(), finger + Vec2(170, 0));
            EXPECT_FLOAT_EQ(item(p, d)->getScaleX(), 1.0f);
            // `highestZOrder` is read after the take, so it already includes any rise caused by
            // this item.
            EXPECT_EQ(item(p, d)->getLocalZOrder(), p->highestZOrder + 100);
            EXPECT_TRUE(set_object[d]);
            EXPECT_EQ(p->itemSlot[i]->getOpacity(), 150);
            EXPECT_FALSE(p->touchListener->isEnabled());
            seconds(0.55);
            EXPECT_TRUE(p->touchListener->isEnabled());
            // Gives every item its own spot, from (260, 420) for category 1 item 1 to (700, 700)
            // for category 5 item 5, away from the buttons at the left edge and the dustbin at
            // (880, 190).
            Vec2 to{150.0f + 110.0f * static_cast<float>(i), 350.0f + 70.0f * static_cast<float>(c)};
            move(to);
            up(to);
            EXPECT_EQ(loc_Move[d], to);
        }
        // Still 1 after five items were taken: it marks the category as used and does not count.
        EXPECT_EQ(p->categoryUsed[c], 1);
        tapAt({60, 680});
        seconds(2.1);
    }
}

TEST_F(Phase2Test, ComplimentsFollowTheCategoryAndTheRandomNumber) {
    P2_Room_Decoration* p = open();
    // Tries seeds upwards from 1 until the first number drawn leaves remainder `r` modulo 5. The
    // search uses up that number, so the caller has to seed again with the result to have it drawn
    // once more.
    auto seedGiving = [](uint32_t r) {
        for (uint32_t s = 1;; ++s) {
            random::seed(s);
            if (random::next32() % 5 == r) return s;
        }
    };
    // 0 and 6 lie just outside the real categories; they must play the button sound alone.
    for (int c = 0; c <= 6; ++c)
        for (uint32_t r = 0; r < 5; ++r) {
            SCOPED_TRACE(testing::Message() << "category " << c << " r " << r);
            random::seed(seedGiving(r));
            size_t from = effectCount(), stops = events->count("effects_stop_all");
            p->Sound_call(c);
            // Each call silences running effects exactly once, so a new compliment does not talk
            // over the previous one.
            EXPECT_EQ(events->count("effects_stop_all"), stops + 1);
            std::vector<std::string> want;
            if (c >= 1 && c <= 5) want.push_back(kCompliments[c][r]);
            want.push_back("Other button.mp3");
            EXPECT_EQ(effectsSince(from), want);
        }
}

TEST_F(Phase2Test, TwoFingersResizeWithinTheClampAndTurnToTheirLine) {
    using phase2::pinchScale;
    struct ScaleCase {
        const char* what;
        float scale;
        float before, after;  // finger distances
        float expected;
    };
    // The scale is multiplied by the new distance over the old and kept between 0.2 and 1.0: 0.6 *
    // 200 / 100 = 1.2 becomes 1.0, 0.6 * 10 / 100 = 0.06 becomes 0.2, and 0.6 * 120 / 90 stays
    // 0.8. Fingers almost on top of each other give the smallest size outright; growing from 0.1
    // to 100 would otherwise hit the upper limit.
    const ScaleCase scales[] = {
        {"spread to twice: clamped", 0.6f, 100, 200, 1.0f},
        {"pinched to a tenth: clamped", 0.6f, 100, 10, 0.2f},
        {"a third wider", 0.6f, 90, 120, 0.8f},
        {"closer than 0.2 points now: the smallest", 0.6f, 100, 0.1f, 0.2f},
        {"closer than 0.2 points before: the smallest", 0.6f, 0.1f, 100, 0.2f},
        {"exactly 0.2 points: the smallest", 0.6f, 100, 0.2f, 0.2f},
        {"both together: the smallest", 0.5f, 0, 0, 0.2f},
    };
    for (const auto& s : scales) {
        SCOPED_TRACE(s.what);
        // The current finger positions come first and the previous ones second; swapping the pairs
        // would invert the ratio.
        EXPECT_NEAR(pinchScale(s.scale, {500, 400}, {500 + s.after, 400}, {500, 400}, {500 + s.before, 400}),
                    s.expected, 1e-5);
    }
    struct TurnCase {
        const char* what;
        Vec2 first, second;
        float degrees;
    };
    // The expected angles are slightly larger than the geometric ones, 180.0913 for a half turn,
    // and the tolerance of 1e-3 is tight enough to reject a plain 180. Swapping the two fingers
    // changes the result, so their order matters.
    const TurnCase turns[] = {
        {"level, first finger on the left", {300, 400}, {500, 400}, 0},
        {"level, first finger on the right", {500, 400}, {300, 400}, -180.0913f},
        {"second finger above", {400, 300}, {400, 500}, -90.0456f},
        {"second finger below", {400, 500}, {400, 300}, 90.0456f},
        {"up and to the right", {300, 300}, {400, 400}, -45.0228f},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.what);
        EXPECT_NEAR(phase2::fingerLineRotation(t.first, t.second), t.degrees, 1e-3);
    }

    // In the room: two fingers land on an item, pinch and turn it; it is kept where it stands.
    P2_Room_Decoration* p = openAndWait({{12, {400, 450}, 0.6f, 0, 150}});
    two(TouchPhase::Began, {380, 450}, {420, 450});
    EXPECT_EQ(p->touchMode, 2);
    EXPECT_EQ(item(p, 12)->getPosition(), Vec2(400, 450));
    // Both lines are 40 points long, so the ratio is 1 and only the rotation changes.
    two(TouchPhase::Moved, {400, 430}, {400, 470});  // same distance, turned upright
    EXPECT_NEAR(item(p, 12)->getScaleX(), 0.6f, 1e-5);
    EXPECT_NEAR(item(p, 12)->getRotation(), -90.0456f, 1e-3);
    // The distance falls from 40 to 20 points, measured against the previous move, so 0.6 is
    // halved to 0.3.
    two(TouchPhase::Moved, {400, 440}, {400, 460});  // half the distance
    EXPECT_NEAR(item(p, 12)->getScaleX(), 0.3f, 1e-5);
    // One finger alone no longer drags it.
    move({600, 600}, 1);
    EXPECT_EQ(item(p, 12)->getPosition(), Vec2(400, 450));
    // The release writes the item's own position, scale and rotation to the tables and returns the
    // phase to one-finger mode.
    two(TouchPhase::Ended, {400, 440}, {600, 600});
    EXPECT_EQ(loc_Move[12], Vec2(400, 450));
    EXPECT_NEAR(scale_obj[12], 0.3f, 1e-5);
    EXPECT_NEAR(rot_obj[12], -90.0456f, 1e-3);
    EXPECT_EQ(p->touchMode, 1);
}

TEST_F(Phase2Test, AFingerOnOverlappingItemsMovesTheUpperOneAndLiftsItAboveAll) {
    P2_Room_Decoration* p =
        openAndWait({{11, {400, 400}, 1, 0, 180}, {21, {430, 400}, 1, 0, 150}, {31, {700, 300}, 1, 0, 250}});
    EXPECT_EQ(p->highestZOrder, 250);
    // This point is 15 points from both centres and so hits both items; 11 wins because its z
    // order is 180 against 150.
    down({415, 400});
    EXPECT_EQ(p->movingFlag[11], 1);
    EXPECT_EQ(p->movingFlag[21], 0);
    // 250 + 1 + 100: the running highest rises by one and the lifted item is drawn 100 above it.
    // The 100 does not accumulate, which is why the next item touched gets 352.
    EXPECT_EQ(item(p, 11)->getLocalZOrder(), 351);
    move({500, 600});
    up({500, 600});
    EXPECT_EQ(item(p, 11)->getPosition(), Vec2(500, 600));
    EXPECT_EQ(item(p, 21)->getPosition(), Vec2(430, 400));
    EXPECT_EQ(obj_zorder[11], 351);
    EXPECT_EQ(obj_zorder[21], 150);
    // The lower one, alone under the finger now, comes up above it.
    tapAt({430, 400});
    EXPECT_EQ(obj_zorder[21], 352);
}

TEST_F(Phase2Test, ARestoredRoomShowsEveryPlacedItemAsItWasLeft) {
    const std::vector<Placed> room = {{13, {300, 300}, 0.5f, 30, 250}, {42, {600, 500}, 0.8f, -90, 120},
                                      {55, {800, 400}, 1.0f, 0, 140}};
    P2_Room_Decoration* p = open(room);
    for (const auto& r : room) {
        SCOPED_TRACE(r.d);
        EXPECT_EQ(item(p, r.d)->getPosition(), r.at);
        EXPECT_FLOAT_EQ(item(p, r.d)->getScaleX(), r.scale);
        EXPECT_FLOAT_EQ(item(p, r.d)->getRotation(), r.rotation);
        EXPECT_EQ(item(p, r.d)->getLocalZOrder(), r.z);
    }
    int hidden = 0;
    // A comparison adds 0 or 1, so the sum counts items with scale 0: 25 less the 3 placed leaves
    // 22.
    for (int c = 1; c <= 5; ++c)
        for (int n = 1; n <= 5; ++n) hidden += item(p, decorationIndex(c, n))->getScaleX() == 0;
    EXPECT_EQ(hidden, 22);
    // Taken from the highest saved z order, here that of item 13, so that the next item lifted
    // still lands above everything restored.
    EXPECT_EQ(p->highestZOrder, 250);
    // The dustbin stays hidden until a touch ends.
    EXPECT_FALSE(p->dustbin->isVisible());
    // The tap hits no item; its end alone is enough to show the dustbin, because the room holds
    // decorations.
    tap(500, 700);
    EXPECT_TRUE(p->dustbin->isVisible());
}

TEST_F(Phase2Test, TheDustbinTakesAnItemOnlyWhileItShowsAndHidesTwoSecondsAfterTheRoomEmpties) {
    const Vec2 bin{880, 190};
    P2_Room_Decoration* p = openAndWait();
    openCategory(p, 1);
    // Taken and dragged straight onto the bin: the room was empty when the last touch ended.
    down(p->itemSlot[2]->getPosition());
    seconds(0.6);
    // The bin is still hidden during this drag, so passing over it must leave the item in the
    // room.
    move({600, 300});
    move(bin);
    EXPECT_TRUE(set_object[12]);
    EXPECT_EQ(item(p, 12)->getPosition(), bin);
    move({700, 300});
    // This release is the first touch end with an item in the room, so it brings up the dustbin
    // for the second drag.
    up({700, 300});
    EXPECT_TRUE(p->dustbin->isVisible());

    // Now it shows: the item jumps in and leaves the room; its button is offered again.
    down({700, 300});
    move({800, 250});
    move(bin);
    EXPECT_FALSE(set_object[12]);
    EXPECT_EQ(rot_obj[12], 0);
    EXPECT_EQ(scale_obj[12], 0);
    EXPECT_EQ(p->movingFlag[12], 0);
    EXPECT_EQ(p->itemSlot[2]->getOpacity(), 255);
    // Touches stay off for about a second while the item jumps into the bin, so nothing can grab
    // it on the way.
    EXPECT_FALSE(p->touchListener->isEnabled());
    seconds(1.05);
    EXPECT_TRUE(p->touchListener->isEnabled());
    EXPECT_EQ(item(p, 12)->getScaleX(), 0);
    // Brings the time since the drop to 1.85 s, just before the two seconds are up; the next step
    // reaches 2.05 s.
    seconds(0.8);
    EXPECT_TRUE(p->dustbin->isVisible());
    seconds(0.2);
    EXPECT_FALSE(p->dustbin->isVisible());
}

TEST_F(Phase2Test, AfterADropTheDustbinStaysWhileItemsRemainAndTheNextDragWorks) {
    const Vec2 bin{880, 190};
    P2_Room_Decoration* p = openAndWait({{21, {500, 500}, 1, 0, 150}, {33, {300, 600}, 1, 0, 160}});
    openCategory(p, 1);
    tap(500, 700);  // a touch end shows the dustbin
    ASSERT_TRUE(p->dustbin->isVisible());
    // Item 1 of the frames, thrown while the stickers are open: sticker 1's button is not touched.
    p->itemSlot[1]->setOpacity(150);
    down({500, 500});
    move(bin);
    EXPECT_FALSE(set_object[21]);
    // The slot was dimmed by hand above, so a reset to 255 would show here. Slots are shared by
    // all categories, and slot 1 currently stands for item 11, not for the item 21 that was thrown
    // away.
    EXPECT_EQ(p->itemSlot[1]->getOpacity(), 150);
    // Longer than the two-second hiding delay, so a hide started by mistake would have finished;
    // item 33 keeps the room from being empty.
    seconds(2.5);
    EXPECT_TRUE(p->dustbin->isVisible());
    // The finger's end came while touches were off; a one-finger drag still moves the next item.
    down({300, 600});
    move({400, 650});
    EXPECT_EQ(item(p, 33)->getPosition(), Vec2(400, 650));
    up({400, 650});
    EXPECT_EQ(loc_Move[33], Vec2(400, 650));
}

TEST_F(Phase2Test, AnItemLetGoWithinTheTakePauseIsRecordedAtTheNextTouch) {
    P2_Room_Decoration* p = openAndWait();
    openCategory(p, 3);
    Vec2 slot = p->itemSlot[2]->getPosition();
    down(slot);
    up(slot);  // lost: touches are off for half a second
    EXPECT_EQ(p->movingFlag[32], 1);
    // The place is written only when a touch ends, and that end never reached the phase, so the
    // table still holds its off-screen value while the item counts as being moved.
    EXPECT_EQ(loc_Move[32], Vec2(-100, -100));
    seconds(0.6);
    down({500, 600});
    // The finger went down far from the item, yet the item follows because its moving flag is
    // still set.
    move({520, 610});
    EXPECT_EQ(item(p, 32)->getPosition(), Vec2(520, 610));
    up({520, 610});
    EXPECT_EQ(p->movingFlag[32], 0);
    EXPECT_EQ(loc_Move[32], Vec2(520, 610));
    EXPECT_FLOAT_EQ(scale_obj[32], 1.0f);

    // Taken and let go without a move after the pause: kept where it is drawn, right of the finger.
    slot = p->itemSlot[4]->getPosition();
    down(slot);
    seconds(0.6);
    up(slot);
    EXPECT_EQ(loc_Move[34], slot + Vec2(170, 0));
}

TEST_F(Phase2Test, ThreeFingersOnlyDragAndMoreFingersOrStrayTouchesBreakNothing) {
    const Vec2 bin{880, 190};
    P2_Room_Decoration* p = openAndWait({{41, {500, 500}, 0.6f, 10, 150}, {51, {200, 600}, 1, 0, 140}});
    tap(300, 300);  // the dustbin shows
    down({500, 500});
    // Two more fingers join the one already holding the item, which makes three, so neither
    // pinching nor turning may start.
    sim->touches({{TouchPhase::Began, 1, {600, 600}}, {TouchPhase::Began, 2, {700, 600}}});
    sim->touches({{TouchPhase::Moved, 0, {600, 400}}, {TouchPhase::Moved, 1, {900, 700}}, {TouchPhase::Moved, 2, {100, 100}}});
    // The item follows finger 0, the first in the batch, while the other two wander off without
    // changing its scale or rotation.
    EXPECT_EQ(item(p, 41)->getPosition(), Vec2(600, 400));
    EXPECT_FLOAT_EQ(item(p, 41)->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(item(p, 41)->getRotation(), 10);
    sim->touches({{TouchPhase::Moved, 0, bin}, {TouchPhase::Moved, 1, {900, 710}}, {TouchPhase::Moved, 2, {100, 110}}});
    EXPECT_TRUE(set_object[41]) << "no drop with three fingers";
    sim->touches({{TouchPhase::Ended, 0, {600, 400}}, {TouchPhase::Ended, 1, {900, 710}}, {TouchPhase::Ended, 2, {100, 110}}});
    // The fingers were lifted elsewhere, finger 0 at (600, 400). What is recorded is where the
    // item stands, not where the touch ended.
    EXPECT_EQ(loc_Move[41], bin);

    // Fingers never seen going down, and ten at once on an item.
    move({300, 300}, 7);
    up({300, 300}, 5);
    std::vector<Raw> ten, tenMoved, tenUp;
    // The fingers land side by side at x = 200 to 209, on top of item 51, and all move by (50,
    // -50).
    for (int i = 0; i < 10; ++i) {
        Vec2 at{200.0f + static_cast<float>(i), 600};
        ten.push_back({TouchPhase::Began, i, at});
        tenMoved.push_back({TouchPhase::Moved, i, at + Vec2(50, -50)});
        tenUp.push_back({TouchPhase::Ended, i, at + Vec2(50, -50)});
    }
    sim->touches(ten);
    sim->touches(tenMoved);
    sim->touches(tenUp);
    EXPECT_TRUE(set_object[51]);
    // The first finger's path decides: (200, 600) + (50, -50).
    EXPECT_EQ(loc_Move[51], Vec2(250, 550));
    EXPECT_FLOAT_EQ(scale_obj[51], 1.0f);
    // Both values must be back at rest after the stray touches, or the next ordinary drag would
    // begin in the wrong state.
    EXPECT_EQ(p->itemTouched, 0);
    EXPECT_EQ(p->touchMode, 1);
    // Empty touch vectors, as a host might send.
    p->onTouchesBegan({}, nullptr);
    // The event pointer is null too, so the handlers have to cope without reading it.
    p->onTouchesMoved({}, nullptr);
    p->onTouchesEnded({}, nullptr);
    EXPECT_EQ(sceneName(), "P2_Room_Decoration");
}

TEST_F(Phase2Test, CancelledFingersLetGoOfTheItemAsLiftedOnesWould) {
    P2_Room_Decoration* p = openAndWait({{52, {500, 500}, 1, 0, 150}});
    down({500, 500});
    move({550, 450});
    sim->touches({{TouchPhase::Cancelled, 0, {550, 450}}});
    // If a cancel were ignored, the flag would stay set and the next touch anywhere would drag
    // this item along.
    EXPECT_EQ(p->movingFlag[52], 0);
    EXPECT_EQ(loc_Move[52], Vec2(550, 450));
    EXPECT_EQ(p->itemTouched, 0);
    // The panel answers the next tap.
    tapAt(p->categoryPanel[1]->getPosition());
    EXPECT_EQ(p->openCategory, 1);
}

TEST_F(Phase2Test, TheHomeButtonPulsesOnceItemsOfAllFiveCategoriesWereTaken) {
    P2_Room_Decoration* p = openAndWait();
    MenuItemImage* home = P2_setting->menuButton;
    for (int c = 1; c <= 5; ++c) {
        // Checked before each take, so the last pass also shows that four used categories are not
        // enough to start the pulse.
        EXPECT_EQ(home->getNumberOfRunningActions(), 0u) << c;
        openCategory(p, c);
        takeTo(p, 3, {300.0f + 80.0f * static_cast<float>(c), 400});
        // The fifth category stays open: the checks below need the moment right after the release.
        if (c == 5) break;
        tapAt({60, 680});
        seconds(2.1);
    }
    EXPECT_EQ(home->getNumberOfRunningActions(), 1u);
    // One pulse lasts a second, counted from the release: halfway through, width and height are
    // both 0.1 smaller, and at the end they are back at 0.8 and 1.0.
    seconds(0.5);
    EXPECT_NEAR(home->getScaleX(), 0.7f, 0.01f);
    EXPECT_NEAR(home->getScaleY(), 0.9f, 0.01f);
    seconds(0.5);
    EXPECT_NEAR(home->getScaleX(), 0.8f, 0.01f);
    EXPECT_NEAR(home->getScaleY(), 1.0f, 0.01f);
    // Every further touch end finds all five categories used again; the pulse must not be started
    // a second time on top of the first.
    tap(600, 700);
    tap(600, 700);
    EXPECT_EQ(home->getNumberOfRunningActions(), 1u);
    // The child takes the home button's way out.
    tap(980, 695);
    EXPECT_TRUE(runUntilScene("Level_Screen1", 1));
}
