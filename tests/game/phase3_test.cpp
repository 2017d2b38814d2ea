/*
 * Plays the phase 3 meal on a simulated clock with simulated touches, then compares the result
 * with the recorded event log and with the scene's own fields. A meal runs through a greeting,
 * requests answered by carrying food to the right mouth, a glass after the ninth request, and a
 * napkin that wipes three faces. The fixture helpers open the scene, move a finger and turn the
 * event log into short strings or timed lists, and the tests build on them. Random choices are
 * made repeatable by seeding the generator just before the call under test. Waits are chosen to
 * end slightly before or after a known moment, so changing a delay in the scene usually means
 * changing the waits here too.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <vector>

#include "GameTest.h"
#include "base/Log.h"
#include "input/Listeners.h"
#include "particles/ParticleSystem.h"
#include "phases/phase2/DecorationTables.h"
#include "phases/phase3/P3_Eating_View.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonSprite.h"

using namespace vellum;

namespace {

// Mouth positions by character number: 1 is Girl_1, 2 the dog, 3 Girl_2. Entry 0 is padding, so
// that a character number can be the index without subtracting one.
const Vec2 kFace[4] = {{}, {317, 438}, {511, 392}, {731, 430}};
// Indexed like kFace; the names match the "skeleton" field of the animation events that played()
// filters on.
const char* const kSkeleton[4] = {"", "Girl_1.json", "dog.json", "Girl_2.json"};

class Phase3Test : public GameTest {
protected:
    // One frame is run after the scene is replaced, before the layer is looked up. So a time read
    // right after open() is already one frame into the scene.
    P3_Eating_View* open() {
        launch();
        Director::getInstance()->replaceScene(P3_Eating_View::scene());
        frames(1);
        return layer<P3_Eating_View>();
    }
    // Opened, past the first request and with touches on; then asking `character` for `kind`.
    P3_Eating_View* openAsking(int character, int kind) {
        // The first request comes 2.0 s after opening, so 2.3 s leaves it behind. Only the two
        // request fields are then overwritten: the bubble and itemsLeft still reflect the request
        // that was drawn at random.
        P3_Eating_View* p = open();
        seconds(2.3);
        p->askedChar = character;
        p->askedItem = kind;
        return p;
    }
    // down, move and up all use finger 0; tests that need a second finger send its events through
    // sim directly.
    void down(Vec2 at) { sim->touches({{TouchPhase::Began, 0, at}}); }
    void move(Vec2 at) { sim->touches({{TouchPhase::Moved, 0, at}}); }
    void up(Vec2 at) { sim->touches({{TouchPhase::Ended, 0, at}}); }
    // Carries an item from `from` to where it covers character n's mouth (it rides 100 above the finger).
    void serve(Vec2 from, int n) { sim->drag(from, {kFace[n].x, kFace[n].y - 100}, 0.5); }
    // The same, move by move until character n has it; returns the time of the move that reached the mouth.
    double carry(P3_Eating_View* p, Vec2 from, int n) {
        // The path is cut into 30 equal steps, and the loop ends at the first one that feeds the
        // character, so the finger is still down on return. The character must not have eaten
        // already, or the first step would count as success.
        down(from);
        for (int i = 1; i <= 30; ++i) {
            // Read before the move is sent, because the meal and its first sound are set off by
            // that very move.
            double at = sim->time();
            move(from + (Vec2{kFace[n].x, kFace[n].y - 100} - from) * (i / 30.0f));
            if (p->hasEaten(n)) return at;
        }
        // No step fed the character; callers that depend on the time check for a negative value.
        return -1;
    }

    // The animations queued on a skeleton since its tracks were last cleared: "A,B,C*" (* loops).
    std::string played(const std::string& skeleton) const {
        // Clear, add A, add B looped gives "A,B*". A later clear empties the string again, so only
        // the latest sequence remains, and events other than clear and add are passed over.
        std::string out;
        for (auto& e : events->all()) {
            if (e["ev"] != "anim" || e["skeleton"] != skeleton) continue;
            if (e["op"] == "clear") out.clear();
            if (e["op"] != "add") continue;
            if (!out.empty()) out += ",";
            out += e["name"].get<std::string>() + (e["loop"].get<bool>() ? "*" : "");
        }
        return out;
    }
    // Effects started since `since`, as (file, seconds after `since`), only those among `files`.
    std::vector<std::pair<std::string, double>> effectsAfter(double since, const std::set<std::string>& files) const {
        // The small tolerance keeps an effect that started at exactly `since` despite rounding. A
        // file started twice gives two entries, in the order of the log.
        std::vector<std::pair<std::string, double>> out;
        for (auto& e : events->of("effect"))
            if (e["t"].get<double>() >= since - 1e-6 && files.count(e["file"].get<std::string>()))
                out.emplace_back(e["file"], e["t"].get<double>() - since);
        return out;
    }
    std::string lastEffect() const {
        // An empty string stands for no effect so far, which lets callers compare it with the ""
        // of a row that has no sound.
        auto all = events->of("effect");
        return all.empty() ? "" : all.back()["file"].get<std::string>();
    }
};

}  // namespace

// ---------------------------------------------------------------- the room and the set-up

TEST_F(Phase3Test, TheRoomShowsExactlyTheDecorationsPlacedInPhaseTwoBelowTheDiners) {
    // The decoration tables are globals that outlive a scene, so they are emptied before use and
    // again at the end; otherwise these placements would show up in the next scene that reads
    // them.
    wipeDecorationTables();
    P3_Eating_View* p = open();
    for (int c = 1; c <= 5; ++c)
        for (int i = 1; i <= 5; ++i) {
            // Each of the 25 decorations has a sprite even when nothing was placed; scale 0 is
            // what hides it.
            ASSERT_NE(p->decorSprite[c][i], nullptr);
            EXPECT_EQ(p->decorSprite[c][i]->getScaleX(), 0) << c << i;
            EXPECT_EQ(p->decorSprite[c][i]->getTextureFile(), decorationPicture(c, i));
        }
    // Drops the empty room, so that the second open() builds its sprites from the tables filled
    // below.
    Director::getInstance()->reset();

    struct Placed {
        int category, item;
        Vec2 at;
        float rotation, scale;
        int z;
        bool thrownAway;
    };
    // The rows vary sign, fraction, scale and z-order, so a field that is swapped, rounded or left
    // at its default shows up in the comparison.
    const std::vector<Placed> placed = {
        {1, 3, {200, 600}, 30, 0.5f, 104, false},
        {2, 5, {800, 650}, -90.5f, 1.0f, 102, false},
        {5, 1, {120, 200}, 0, 0.2f, 103, false},
        {3, 2, {500, 500}, 0, 0, 105, true},  // in the dustbin: flag 0, position and z-order kept
    };
    wipeDecorationTables();
    for (const auto& d : placed) {
        int k = decorationIndex(d.category, d.item);
        // Only the flag tells a discarded decoration from a placed one here; its position and
        // z-order are written like the others, and must not bring it back.
        set_object[k] = !d.thrownAway;
        loc_Move[k] = d.at;
        rot_obj[k] = d.rotation;
        scale_obj[k] = d.scale;
        obj_zorder[k] = d.z;
    }
    p = open();
    int shown = 0;
    // Counts over all 25 slots rather than the placed ones, which also catches a decoration that
    // appears under the wrong index.
    for (int c = 1; c <= 5; ++c)
        for (int i = 1; i <= 5; ++i) shown += p->decorSprite[c][i]->getScaleX() != 0;
    EXPECT_EQ(shown, 3);
    for (const auto& d : placed) {
        // Failure messages carry category and item as two digits: category 2, item 5 gives 25.
        SCOPED_TRACE(d.category * 10 + d.item);
        Sprite* s = p->decorSprite[d.category][d.item];
        if (d.thrownAway) {
            EXPECT_EQ(s->getScaleX(), 0);
            continue;
        }
        EXPECT_EQ(s->getPosition(), d.at);
        EXPECT_EQ(s->getRotation(), d.rotation);
        EXPECT_EQ(s->getScaleX(), d.scale);
        EXPECT_EQ(s->getScaleY(), d.scale);
        EXPECT_EQ(s->getLocalZOrder(), d.z);
        EXPECT_EQ(s->getParent(), p->decorLayer);
    }
    // The decorations are drawn above the room pieces and below the chairs, the diners and the table.
    auto& order = p->sortedChildren();
    // Position in the drawing order; a larger index is drawn later and so lies on top.
    auto at = [&](Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(at(p->roomTable), at(p->decorLayer));
    for (Node* above : std::initializer_list<Node*>{p->chair[1], p->dog, p->girl1, p->girl2, p->eatingTable})
        EXPECT_GT(at(above), at(p->decorLayer));
    wipeDecorationTables();
}

TEST_F(Phase3Test, TheMealStartsWithTheGreetingThenTheFirstRequestAndTheBackKeyDoesNothing) {
    P3_Eating_View* p = open();
    EXPECT_EQ(p->bubble->getScaleX(), 0);
    EXPECT_GT(p->napkin->getPositionX(), 1024);
    // Kind 0 means that nothing has been asked for yet.
    EXPECT_EQ(p->askedItem, 0);
    // Requests left for kinds 1 to 4, with index 0 skipped. Their sum, 2 + 2 + 3 + 2 = 9, is the
    // number of requests made before the glass.
    EXPECT_EQ(std::vector<int>(p->itemsLeft.begin() + 1, p->itemsLeft.end()), (std::vector<int>{2, 2, 3, 2}));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(p->faceMarker[n]->isVisible());
        EXPECT_EQ(p->faceMarker[n]->getPosition(), kFace[n]);
        EXPECT_EQ(p->faceMarker[n]->getOpacity(), 255);
    }
    double start = sim->time();
    tap(484, 290);  // before the first request a touch picks up nothing
    EXPECT_EQ(effectsOf("tap button1.mp3"), 0u);
    // Ends just after the request due at 2.0 s, so exactly one request can be in the log.
    seconds(2.1);
    auto greeting = events->of("effect");
    ASSERT_FALSE(greeting.empty());
    EXPECT_EQ(greeting[0]["file"], "TIME TO HAVE SOME FOOD.mp3");
    EXPECT_NEAR(greeting[0]["t"].get<double>() - start, 0.5, 0.02);
    auto requests = events->of("request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NEAR(requests[0]["t"].get<double>() - start, 2.0, 0.02);
    EXPECT_EQ(p->bubble->getPosition(), p->bubblePos[p->askedChar]);
    // The greeting starts at 0.5 s and is stopped 2.5 s later, at 3.0 s; the waits so far add up
    // to at least 3.1 s.
    seconds(1.0);
    auto stops = events->of("effect_stop");
    ASSERT_FALSE(stops.empty());
    // Compared by id and not by file name, so that the stop is tied to this one playing of the
    // greeting.
    EXPECT_EQ(stops.back()["id"], greeting[0]["id"]);
    EXPECT_NEAR(stops.back()["t"].get<double>() - greeting[0]["t"].get<double>(), 2.5, 0.02);
    for (int i = 0; i < 3; ++i) {
        sim->key(KeyCode::Back);
        seconds(1.0);
    }
    EXPECT_EQ(sceneName(), "P3_Eating_View");
}

// ---------------------------------------------------------------- moods

namespace {
// What one roll is expected to give: the sound, and the animations in the notation of played().
struct Row {
    const char* sound;  // "": none
    const char* play;
};
// The rows stand in roll order, so their number is also the divisor of the roll. Adding or moving
// a row changes which random numbers lead to it.
struct MoodCase {
    int character;
    bool fed, sad;
    std::vector<Row> rows;
};
}  // namespace

TEST_F(Phase3Test, EachExpressionRoutinePlaysTheRowItsRollPicks) {
    const std::vector<Row> girlFed = {
        {"baby 1 short laugh.mp3", "Ideal_happy_EB_F,Ideal_Normal_EB_F*"},
        {"baby 1 short laugh.mp3", "Look_arround_Left_Happy_EB_F,Ideal_Normal_EB_F*"},
        {"", "Look_arround_Down_Normal_EB_F,Ideal_Normal_EB_F*"},
        {"baby 1 short laugh.mp3", "Look_arround_Right_Happy_EB_F,Ideal_Normal_EB_F*"},
        {"baby 1 long laugh.mp3", "Look_arround_Up_Happy_EB_F,Ideal_Normal_EB_F*"},
    };
    const std::vector<Row> girlSadFed(6, {"", "Ideal_Sad_EB_F,Ideal_Sad_EB_F*"});
    std::vector<Row> girlSadFedRows = girlSadFed;
    // In the third row the second animation is queued once instead of looping, the one difference
    // among the six.
    girlSadFedRows[2] = {"", "Ideal_Sad_EB_F,Ideal_Sad_EB_F"};
    const std::vector<Row> girlSad = {
        {"", "Ideal_Sad_EB,Ideal_Sad*"},
        {"", "Ideal_Sad_EB,Ideal_Sad*"},
        {"", "Look_arround_Down_Sad_EB,Ideal_Sad"},
        {"", "Look_arround_Left_Sad_EB,Ideal_Sad*"},
        {"", "Look_arround_Right_Sad_EB,Ideal_Sad*"},
        {"", "Look_arround_Up_Sad_EB,Ideal_Sad*"},
    };
    const std::vector<Row> dog = {
        {"dog happy.mp3", "Happy_EB,Idle,Idle*"}, {"DOG EYE LEFT.mp3", "Left,Idle*"},
        {"DOG EYE RIGHT.mp3", "Right,Idle*"},     {"DOG EYE UP.mp3", "Up,Idle*"},
        {"DOG EYE DOWN.mp3", "Down,Idle*"},
    };
    const std::vector<Row> dogSad = {
        {"", "Idle_Sad*"}, {"DOG EYE LEFT.mp3", "Left_Sad,Idle_Sad*"}, {"DOG EYE RIGHT.mp3", "Right,Idle_Sad*"},
        {"DOG EYE UP.mp3", "Up,Idle_Sad*"}, {"DOG EYE DOWN.mp3", "Down,Idle_Sad*"},
    };
    const std::vector<MoodCase> cases = {
        {1, false, false,
         {{"baby 1 short laugh.mp3", "Ideal_Happy,Ideal_happy_EB,Ideal_Normal*"},
          {"baby 1 short laugh.mp3", "Look_arround_Down_Happy_EB,Ideal_Normal*"},
          {"", "Look_arround_Left_Happy_EB,Ideal_Normal*"},
          {"baby 1 short laugh.mp3", "Look_arround_Left_Happy_EB,Ideal_Normal*"},
          {"baby 1 long laugh.mp3", "Extra,Ideal_Normal*"},
          {"baby 1 short laugh.mp3", "Look_arround_Right_Happy_EB,Ideal_Normal*"},
          {"", "Look_arround_Right_Normal_EB,Ideal_Normal*"},
          {"baby 1 short laugh.mp3", "Look_arround_Up_Happy_EB,Ideal_Normal*"},
          {"", "Look_arround_Up_Normal_EB,Ideal_Normal*"},
          {"", "Ideal_Normal_EB,Ideal_Normal*"}}},
        {1, true, false, girlFed},
        {3, false, false,
         {{"baby 2 long laugh.mp3", "Ideal_Happy,Ideal_happy_EB,Ideal_Normal"},
          {"baby 2 short laugh.mp3", "Look_arround_Down_Happy_EB,Ideal_Normal"},
          {"", "Look_arround_Down_Normal_EB,Ideal_Normal"},
          {"baby 2 short laugh.mp3", "Look_arround_Left_Happy_EB,Ideal_Normal*"},
          {"", "Look_arround_Left_Normal_EB,Ideal_Normal*"},
          {"", "Look_arround_Right_Happy_EB,Ideal_Normal*"},
          {"baby 2 long laugh.mp3", "Extra,Ideal_Normal*"},
          {"baby 2 short laugh.mp3", "Look_arround_Up_Happy_EB,Ideal_Normal*"},
          {"", "Look_arround_Up_Normal_EB,Ideal_Normal*"},
          {"", "Ideal_Normal_EB,Ideal_Normal*"}}},
        {3, true, false, girlFed},
        {2, false, false, dog},
        {2, true, false, dog},
        {1, false, true, girlSad},
        {1, true, true, girlSadFedRows},
        {3, false, true, girlSad},
        {3, true, true, girlSadFedRows},
        {2, false, true, dogSad},
        {2, true, true, dogSad},
    };
    P3_Eating_View* p = open();
    // The scene's own timers would otherwise roll moods and requests in between, using up random
    // numbers and replacing the animations being compared.
    p->unscheduleAllCallbacks();  // only the routines called here play
    p->stopAllActions();
    using Routine = void (P3_Eating_View::*)(float);
    // Indexed by character number, as is the table for the sad routines, with a null entry at 0
    // that no case uses.
    const Routine normal[4] = {nullptr, &P3_Eating_View::Rand_Expression1, &P3_Eating_View::Rand_Expression2,
                               &P3_Eating_View::Rand_Expression3};
    const Routine sad[4] = {nullptr, &P3_Eating_View::Rand_sad_Expression1, &P3_Eating_View::Rand_sad_Expression2,
                            &P3_Eating_View::Rand_sad_Expression3};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << (c.fed ? " fed" : " hungry")
                                        << (c.sad ? " sad" : ""));
        // The horizontal flip of a face marker is where the scene keeps whether that character has
        // eaten; setting it chooses between the fed and hungry tables.
        p->faceMarker[c.character]->setFlippedX(c.fed);
        std::set<size_t> seen;
        for (uint32_t s = 1; s <= 40; ++s) {
            // The generator is seeded, read once to learn the row, then seeded again so that the
            // routine draws the same number. With ten rows a draw of 27 means row 7. This holds
            // only while the routine's first draw is the one that picks the row.
            random::seed(s);
            size_t r = random::next32() % c.rows.size();
            seen.insert(r);
            random::seed(s);
            // lastEffect() alone would return the sound of an earlier round when this row is
            // silent, so the count decides whether anything new was played.
            size_t effectsBefore = events->count("effect");
            (p->*(c.sad ? sad : normal)[c.character])(0);
            frames(1);  // the sound starts with the next frame
            EXPECT_EQ(played(kSkeleton[c.character]), c.rows[r].play) << "row " << r;
            bool sounded = events->count("effect") > effectsBefore;
            EXPECT_EQ(sounded ? lastEffect() : "", c.rows[r].sound) << "row " << r;
        }
        // Forty seeds have to reach each row of the longest table, which has ten; a row never
        // drawn would be left unchecked without this.
        EXPECT_EQ(seen.size(), c.rows.size());  // every row was drawn at least once
    }
}

TEST_F(Phase3Test, ThirtySecondsWithoutATouchTurnEveryoneSadAndEveryTouchPostponesIt) {
    P3_Eating_View* p = open();
    // One fed girl beside a hungry one makes both forms of the sad start and of the recovery
    // visible in a single run.
    p->faceMarker[3]->setFlippedX(true);  // Girl_2 has eaten
    seconds(29.9);
    EXPECT_FALSE(p->sadMode);
    // The two waits bracket the 30 s limit: 29.9 s is still too early, 30.05 s is past it.
    seconds(0.15);
    ASSERT_TRUE(p->sadMode);
    EXPECT_EQ(played("Girl_1.json"), "Ideal_Sad_EB,Ideal_Sad*");
    EXPECT_EQ(played("Girl_2.json"), "Ideal_Sad_EB_F,Ideal_Sad_EB_F*");
    EXPECT_EQ(played("dog.json"), "Idle_Sad*");
    // Each character has either its normal or its sad routine scheduled; both together would
    // overwrite each other's animations.
    EXPECT_FALSE(p->isScheduled(&P3_Eating_View::Rand_Expression1));
    EXPECT_TRUE(p->isScheduled(&P3_Eating_View::Rand_sad_Expression2));

    tap(900, 100);  // any touch, at once
    EXPECT_FALSE(p->sadMode);
    EXPECT_EQ(played("Girl_1.json"), "Ideal_Normal_EB,Ideal_Normal*");
    EXPECT_EQ(played("Girl_2.json"), "Ideal_Normal_EB_F,Ideal_Normal_EB_F*");
    EXPECT_EQ(played("dog.json"), "Idle*");
    EXPECT_TRUE(p->isScheduled(&P3_Eating_View::Rand_Expression1));
    EXPECT_FALSE(p->isScheduled(&P3_Eating_View::Rand_sad_Expression1));

    // After 20 s more the second tap restarts the count. The next check falls at 49.9 s after the
    // first tap, so a countdown that had kept running would already have turned them sad.
    seconds(20);
    tap(900, 100);  // postpones by a full 30 s
    seconds(29.9);
    EXPECT_FALSE(p->sadMode);
    seconds(0.15);
    EXPECT_TRUE(p->sadMode);
}

// ---------------------------------------------------------------- requests

TEST_F(Phase3Test, ARequestDrawsUntilAKindIsLeftAndAfterTheNinthAsksForTheGlass) {
    // `left` is indexed by kind with entry 0 unused, like itemsLeft, and is copied into it before
    // every request.
    struct Case {
        std::array<int, 5> left;
        int kindAsked;  // 0: any kind with requests left
        const char* picture;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 1}, 4, "P3_thinking_cup-cake_4.png"},
        {{0, 0, 0, 1, 0}, 3, "P3_thinking_cup-cake_3.png"},
        {{0, 0, 0, 0, 0}, 5, "P3_thinking_glass.png"},
        {{0, 2, 2, 3, 2}, 0, nullptr},
    };
    P3_Eating_View* p = open();
    seconds(2.1);  // past the first request
    for (const auto& c : cases) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kindAsked << " seed " << seed);
            // Restored for each seed, since the request below takes one away and a second round
            // would start from the wrong stock.
            p->itemsLeft = c.left;
            // Even seeds make Girl_1 fed and odd ones hungry, so both of her looks are met; the
            // other two keep one look throughout.
            p->faceMarker[1]->setFlippedX(seed % 2 == 0);
            random::seed(seed);
            size_t before = events->count("request");
            p->Random_PopUp(0);
            ASSERT_EQ(events->count("request"), before + 1);
            auto r = events->of("request").back();
            int kind = p->askedItem, who = p->askedChar;
            EXPECT_EQ(r["character"], who);
            EXPECT_EQ(r["kind"], kind);
            EXPECT_EQ(r["x"], p->bubblePos[who].x);
            EXPECT_EQ(r["y"], p->bubblePos[who].y);
            EXPECT_EQ(p->bubble->getPosition(), p->bubblePos[who]);
            EXPECT_EQ(p->bubbleItem->getTextureFile(), r["image"].get<std::string>());
            if (c.kindAsked) {
                EXPECT_EQ(kind, c.kindAsked);
                EXPECT_EQ(r["image"], c.picture);
            }
            // The glass has no stock entry: itemsLeft has five elements, so its kind, 5, would
            // index past the end below. It is enough that every other kind is used up.
            if (kind == 5) {
                EXPECT_EQ(std::accumulate(p->itemsLeft.begin(), p->itemsLeft.end(), 0), 0);
                continue;
            }
            EXPECT_EQ(p->itemsLeft[kind], c.left[kind] - 1);  // a request counts when it is made
            const char* looksUp[4] = {"",
                                      seed % 2 == 0 ? "Look_arround_Up_Happy_EB_F,Ideal_Normal_EB_F*"
                                                    : "Look_arround_Up_Normal_EB,Ideal_Normal*",
                                      "Up,Idle*", "Look_arround_Up_Normal_EB,Ideal_Normal*"};
            EXPECT_EQ(played(kSkeleton[who]), looksUp[who]);
        }
    }
    // The bubble grows to 1.1 in half a second, then pulses between 0.9 and 1.1.
    p->bubble->stopAllActions();
    // The earlier requests left the bubble in mid-pulse; growth can only be timed from a
    // standstill at scale 0.
    p->bubble->setScale(0);
    p->Random_PopUp(0);
    seconds(0.5);
    EXPECT_NEAR(p->bubble->getScaleX(), 1.1, 1e-3);
    seconds(1.0);
    EXPECT_NEAR(p->bubble->getScaleX(), 0.9, 1e-3);
}

TEST_F(Phase3Test, OnlyTheAskedKindIsTakenAndItGoesHomeWhenNotServed) {
    P3_Eating_View* p = openAsking(1, 2);  // Girl_1 wants a cupcake of group 2
    Sprite* wanted = p->cake[2][1];
    // Other kinds ignore touches.
    for (Vec2 other : {p->cakeHome[1][0], p->cupHome[1], p->glassHome}) {
        down(other);
        // The first index of `dragging` is the kind and the second counts from 0, while cups are
        // numbered from 1: cup 1 is dragging[4][0]. The glass is dragging[5][0] and the napkin
        // dragging[6][0].
        EXPECT_FALSE(p->dragging[1][0] || p->dragging[4][0] || p->dragging[5][0]);
        up(other);
    }
    EXPECT_EQ(effectsOf("tap button1.mp3"), 0u);
    // Picked up: 70 above the finger, then following 100 above it; the home button hides.
    down({760, 300});
    EXPECT_TRUE(p->dragging[2][1]);
    EXPECT_EQ(wanted->getPosition(), (Vec2{760, 370}));
    EXPECT_EQ(wanted->getLocalZOrder(), 10);
    EXPECT_FALSE(P3_setting->menuButton->isVisible());
    EXPECT_EQ(effectsOf("tap button1.mp3"), 1u);
    move({600, 200});
    EXPECT_EQ(wanted->getPosition(), (Vec2{600, 300}));
    // To the dog, who did not ask: nothing; let go: home at once, in its own place in the stack.
    move({kFace[2].x, kFace[2].y - 100});
    EXPECT_FALSE(p->hasEaten(2));
    up({kFace[2].x, kFace[2].y - 100});
    EXPECT_EQ(wanted->getPosition(), p->cakeHome[2][1]);
    // The height in the stack has to come back as well as the position, because picking the
    // cupcake up raised it to 10.
    EXPECT_EQ(wanted->getLocalZOrder(), 2);
    EXPECT_FALSE(p->dragging[2][1]);
    EXPECT_TRUE(P3_setting->menuButton->isVisible());
    // A finger cancelled by the system lets go the same way.
    down({760, 300});
    move({600, 200});
    sim->touches({{TouchPhase::Cancelled, 0, {600, 200}}});
    EXPECT_EQ(wanted->getPosition(), p->cakeHome[2][1]);
    EXPECT_FALSE(p->dragging[2][1]);
    EXPECT_TRUE(P3_setting->menuButton->isVisible());

    // A cup let go goes home at z-order 1; a drunk cup (z-order 2) is never taken again.
    p->askedChar = 3;
    // The request is changed in place, so the same scene serves for the cup without waiting for
    // another one to be drawn.
    p->askedItem = 4;
    down(p->cupHome[2]);
    EXPECT_TRUE(p->dragging[4][1]);
    up(p->cupHome[2] + Vec2{0, 50});
    EXPECT_EQ(p->cup[2]->getPosition(), p->cupHome[2]);
    EXPECT_EQ(p->cup[2]->getLocalZOrder(), 1);
    // For a cup the z-order doubles as its state: 1 is full and can be taken, 2 is drunk. Giving
    // cups another z-order for drawing would change which ones can be picked up.
    p->cup[2]->setLocalZOrder(2);
    down(p->cupHome[2]);
    EXPECT_FALSE(p->dragging[4][1]);
    up(p->cupHome[2]);
}

// Two fingers: one gives cup 1 to the dog while the other holds cup 2. The other lift falls in the
// pause after the drink and is lost, so cup 2 would hang in the air; the next request (or the end
// of a pause) sends whatever is still held home, as a lift would.
TEST_F(Phase3Test, AnItemLeftHeldByASecondFingerGoesHomeWhenThePauseEndsOrARequestComes) {
    P3_Eating_View* p = openAsking(2, 4);
    // Finger 1 takes cup 2 and finger 0 takes cup 1, so two items of the requested kind are held
    // at once.
    sim->touches({{TouchPhase::Began, 1, p->cupHome[2]}});
    sim->touches({{TouchPhase::Began, 0, p->cupHome[1]}});
    ASSERT_TRUE(p->dragging[4][0] && p->dragging[4][1]);
    // Only finger 0 moves to the dog; the drink that follows switches the touch listener off while
    // finger 1 still holds its cup.
    sim->touches({{TouchPhase::Moved, 0, {kFace[2].x, kFace[2].y - 100}}});
    ASSERT_TRUE(p->hasEaten(2));
    EXPECT_FALSE(p->touchListener->isEnabled());
    sim->touches({{TouchPhase::Ended, 1, {600, 500}}, {TouchPhase::Ended, 0, kFace[2]}});  // lost in the pause
    EXPECT_TRUE(p->dragging[4][1]);
    seconds(3.05);  // the next request has come
    EXPECT_FALSE(p->dragging[4][1]);
    EXPECT_EQ(p->cup[2]->getPosition(), p->cupHome[2]);
    EXPECT_EQ(p->cup[2]->getLocalZOrder(), 1);

    // Held when the pause ends, whatever kind is asked: home too (the glass keeps its z-order).
    p->dragging[1][0] = p->dragging[5][0] = true;
    p->cake[1][0]->setPosition(500, 600);
    p->glass->setPosition(500, 600);
    seconds(0.1);
    EXPECT_TRUE(p->touchListener->isEnabled());
    EXPECT_FALSE(p->dragging[1][0] || p->dragging[5][0]);
    EXPECT_EQ(p->cake[1][0]->getPosition(), p->cakeHome[1][0]);
    EXPECT_EQ(p->glass->getPosition(), p->glassHome);
}

// ---------------------------------------------------------------- reactions

namespace {
// `sounds` must be listed by start time, since the log is compared with it entry by entry, and a
// file that plays twice needs two entries.
struct ReactionCase {
    int character, kind;
    std::string play;
    std::vector<std::pair<std::string, double>> sounds;  // file, start after the drop
};
}  // namespace

TEST_F(Phase3Test, EachDinerReactsToACupcakeACupAndTheGlassAsItsTableSays) {
    const std::vector<ReactionCase> cases = {
        {1, 1, "Eating_EB_F,Clapping_Happy_EB_F,Ideal_Normal_EB_F*",
         {{"eating.mp3", 0}, {"CLAP.mp3", 2.0}, {"CLAP.mp3", 2.5}, {"baby 1 short laugh.mp3", 3.0}}},
        {3, 3, "Eating_EB_F,Clapping_Happy_EB_F,Ideal_Normal_EB_F*",
         {{"eating.mp3", 0}, {"CLAP.mp3", 1.5}, {"CLAP.mp3", 2.0}, {"baby 2 short laugh.mp3", 2.5}}},
        {2, 2, "Eat_EB_F,Idle_F,Idle*", {{"eating.mp3", 0}, {"dog happy.mp3", 1.5}}},
        {1, 4, "Drink_EB_F,Ideal_happy_EB_F,Ideal_Normal_EB_F*",
         {{"drink.mp3", 0}, {"drink.mp3", 0}, {"baby 1 short laugh.mp3", 1.5}}},
        {3, 4, "Drink_EB_F,Ideal_happy_EB_F,Ideal_Normal_EB_F*",
         {{"drink.mp3", 0}, {"drink.mp3", 0}, {"baby 2 short laugh.mp3", 1.5}}},
        {2, 4, "Drink,Idle_F,Idle*", {{"drink.mp3", 0}, {"drink.mp3", 0}, {"dog happy.mp3", 1.5}}},
        {1, 5, "Drink_EB_F,Ideal_happy_EB_F,Ideal_Normal_EB_F*", {{"drink.mp3", 0}, {"WIPE OF THE FACE .mp3", 3.0}}},
        {2, 5, "Drink,Happy,Idle*", {{"drink.mp3", 0}, {"WIPE OF THE FACE .mp3", 3.0}}},
        {3, 5, "Drink_EB_F,Ideal_happy_EB_F,Ideal_Normal_EB_F*", {{"drink.mp3", 0}, {"WIPE OF THE FACE .mp3", 3.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " kind " << c.kind);
        P3_Eating_View* p = openAsking(c.character, c.kind);
        std::set<std::string> files;
        for (auto& s : c.sounds) files.insert(s.first);
        // Cupcakes count from 0 within their group and cups from 1, so both choices here are the
        // first of their kind.
        Sprite* item = c.kind <= 3 ? p->cake[c.kind][0] : c.kind == 4 ? p->cup[1] : p->glass;
        Vec2 from = item->getPosition();
        size_t requests = events->count("request");
        double drop = carry(p, from, c.character);
        ASSERT_GE(drop, 0);
        EXPECT_FALSE(p->touchListener->isEnabled());
        EXPECT_EQ(p->bubble->getScaleX(), 0);
        EXPECT_TRUE(P3_setting->menuButton->isVisible());
        EXPECT_EQ(played(kSkeleton[c.character]), c.play);
        // Long enough for the slowest result: the last sound and the next request come 3 s after
        // the drop, and the napkin arrives at 3.5 s.
        seconds(4.5);
        // Restricted to the files this case names, so that a spoken comment or another unrelated
        // sound does not disturb the count.
        auto heard = effectsAfter(drop, files);
        ASSERT_EQ(heard.size(), c.sounds.size());
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].first, c.sounds[i].first);
            EXPECT_NEAR(heard[i].second, c.sounds[i].second, 0.05) << heard[i].first;
        }
        EXPECT_TRUE(p->touchListener->isEnabled());
        if (c.kind <= 3) {
            EXPECT_EQ(item->getScaleX(), 0);
            EXPECT_EQ(item->getPosition(), kFace[c.character]);
            EXPECT_EQ(events->count("request"), requests + 1);  // the next request, 3 s after
            // Records what was eaten last, 1 for a cupcake and 2 for a cup; the choice of spoken
            // comment depends on it.
            EXPECT_EQ(main_type_no, 1);
        } else if (c.kind == 4) {
            EXPECT_EQ(item->getPosition(), p->cupHome[1]);
            EXPECT_EQ(p->cup[1]->getTextureFile(), "P3_use_coffy cup8.png");
            EXPECT_EQ(item->getOpacity(), 254);
            EXPECT_EQ(item->getLocalZOrder(), 2);
            EXPECT_FALSE(p->cupSteam[1]->isVisible());
            EXPECT_FALSE(p->cupSteam[1]->isActive());
            EXPECT_EQ(main_type_no, 2);
            EXPECT_EQ(events->count("request"), requests + 1);
        } else {
            EXPECT_EQ(p->askedItem, 6);
            EXPECT_EQ(item->getPosition(), p->glassHome);
            EXPECT_NEAR(item->getScaleX(), 0.7, 1e-3);
            EXPECT_EQ(p->glass->getTextureFile(), "Glass_Drinking_Animation_10.png");
            EXPECT_EQ(events->count("request"), requests);  // nothing follows the glass
            EXPECT_EQ(p->napkin->getPosition(), p->napkinRest);  // in after 2.5 + 1.0 s
        }
        if (c.character == 2 && c.kind <= 3) {
            // The cupcake rode on the dog's bone "h", shrinking, and stays there at scale 0.
            SkeletonSprite* inMouth = nullptr;
            for (Node* n : p->dog->getChildren())
                if (auto* s = dynamic_cast<SkeletonSprite*>(n)) inMouth = s;
            ASSERT_NE(inMouth, nullptr);
            EXPECT_EQ(inMouth->getTextureFile(), "P3_use_cup-cake2.png");
            EXPECT_EQ(inMouth->getScaleX(), 0);
            auto* h = p->dog->findBone("h");
            EXPECT_EQ(inMouth->getPosition(), (Vec2{h->worldX, h->worldY}));
        }
        // Each case needs a new scene with full stock and clean faces. The log is cleared too, so
        // that counts and sequences from this case do not carry into the next.
        Director::getInstance()->reset();
        events->clear();
    }
}

TEST_F(Phase3Test, OnlyTheThirdCupcakeOfTheThirdGroupAndEveryCupAreFollowedByAComment) {
    std::set<std::string> comments = {"HMM IT'S GONNA BE YUMMY .mp3", "AHA TASTY .mp3", "I AM LOVING IT .mp3",
                                      "AW VERY YUMMY .mp3", "SO REFRESHING .mp3", "AHH THAT'S MY FAVORITE .mp3",
                                      "WOW I LOVE THIS CAKE.mp3", "IT'S SO REFRESHING .mp3", "NICE TEA .mp3",
                                      "NICE COFFEE.mp3", "WOW I LOVE THE JUICE .mp3", "IT'S TOO GOOD.mp3",
                                      "HMM I ENJOYED IT .mp3", "THE FOOD WAS GREAT .mp3", "WE ALL ENJOYED IT .mp3"};
    P3_Eating_View* p = openAsking(3, 3);
    size_t said = 0;
    // Counts all comments since the start, whichever was picked, because the choice is random;
    // each step then compares the growth with the total before it.
    auto count = [&] {
        size_t n = 0;
        for (auto& e : events->of("effect")) n += comments.count(e["file"].get<std::string>());
        return n;
    };
    for (int slot = 0; slot < 3; ++slot) {
        // Set again in each round: 3 s after a meal the scene draws a new request, which
        // overwrites both fields.
        p->askedChar = 3;
        p->askedItem = 3;
        serve(p->cakeHome[3][slot], 3);
        // Covers the 3 s until the next request and the short rest of the pause, so touches work
        // again for the next serving.
        seconds(3.2);
        EXPECT_EQ(count(), said + (slot == 2 ? 1 : 0)) << "slot " << slot;
        said = count();
    }
    p->askedChar = 1;
    p->askedItem = 4;
    serve(p->cupHome[1], 1);
    seconds(3.2);
    EXPECT_EQ(count(), said + 1);
}

TEST_F(Phase3Test, TheCommentAfterAMealIsDrawnUntilItsConditionHolds) {
    struct Case {
        // `after` is the value put into main_type_no, and `never` holds the comments that do not
        // fit that food or drink.
        int after;
        std::set<std::string> never;
    };
    const std::vector<Case> cases = {
        {1, {"NICE TEA .mp3", "NICE COFFEE.mp3", "WOW I LOVE THE JUICE .mp3"}},
        {2, {"AHA TASTY .mp3", "WOW I LOVE THIS CAKE.mp3", "WOW I LOVE THE JUICE .mp3"}},
    };
    P3_Eating_View* p = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        main_type_no = c.after;
        std::set<std::string> heard;
        // Over 300 seeds each fitting comment should turn up. There are 15 in all and 3 are
        // excluded per case, so 12 different ones must be heard; fewer means that one can no
        // longer be reached.
        for (uint32_t s = 1; s <= 300; ++s) {
            random::seed(s);
            p->Sound_call(0);
            heard.insert(lastEffect());
        }
        EXPECT_EQ(heard.size(), 15u - c.never.size());
        for (auto& f : c.never) EXPECT_EQ(heard.count(f), 0u) << f;
    }
}

// ---------------------------------------------------------------- the napkin and the end

// Straight to the napkin stage: the glass drunk, the napkin resting.
class Phase3NapkinTest : public Phase3Test {
protected:
    // The dog drinks the glass, so in the napkin tests the dog is marked as fed and both girls
    // start hungry, though all three faces can be wiped.
    P3_Eating_View* openNapkin() {
        P3_Eating_View* p = openAsking(2, 5);
        serve(p->glassHome, 2);
        // The napkin starts 2.5 s after the drink and travels for 1.0 s, so it has been at rest
        // since 3.5 s.
        seconds(3.6);
        EXPECT_EQ(p->askedItem, 6);
        EXPECT_EQ(p->napkin->getPosition(), p->napkinRest);
        return p;
    }
    // Napkin taken and held over character n's mouth for `moves` move events.
    void rub(P3_Eating_View* p, int n, int moves) {
        // Successive points differ by 4 sideways so that each event is a real movement, yet stay
        // close to the mouth. The finger is 100 below it because the napkin rides that far above.
        for (int i = 0; i < moves; ++i) move({kFace[n].x + (i % 2 ? 2.0f : -2.0f), kFace[n].y - 100});
        (void)p;
    }
    float dirtAlpha(P3_Eating_View* p, int n) {
        // The dirt is drawn in a slot of the skeleton, "h" for the dog and "3" for the girls. Its
        // alpha runs from 0 to 1, while the face marker's opacity runs from 0 to 255.
        const char* slot = n == 2 ? "h" : "3";
        return p->character(n)->findSlot(slot)->color.a;
    }
};

TEST_F(Phase3NapkinTest, TheNapkinComesInAfterTheGlassWithAnOvershoot) {
    P3_Eating_View* p = openAsking(1, 5);
    double drop = carry(p, p->glassHome, 1);
    // Subtracts the time already spent since the drop, so the check falls at 2.45 s, just before
    // the napkin sets off.
    seconds(2.45 - (sim->time() - drop));
    EXPECT_EQ(p->napkin->getPosition(), (Vec2{1407.25f, 266.1523f}));
    float least = 1e9f;
    // The position is sampled every frame because the overshoot is gone by the end; the lowest x
    // seen is what proves it. The loop ends at 3.55 s, shortly after the arrival.
    while (sim->time() < drop + 3.55) {
        frames(1);
        least = std::min(least, p->napkin->getPositionX());
    }
    EXPECT_LT(least, p->napkinRest.x);  // it swings past its place, then settles
    EXPECT_EQ(p->napkin->getPosition(), p->napkinRest);
}

TEST_F(Phase3NapkinTest, AFaceIsCleanInTheFiftyThirdMoveOnItWithBurstAndRingsAndPausedSound) {
    P3_Eating_View* p = openNapkin();
    down(p->napkinRest);
    ASSERT_TRUE(p->dragging[6][0]);
    EXPECT_EQ(p->napkin->getLocalZOrder(), 10);
    frames(3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(P3_Hint[n]->getRing()->getPosition(), kFace[n]);
        EXPECT_EQ(P3_Hint[n]->getRing()->getOpacity(), 255);
    }
    double start = sim->time();
    // Each move on a face takes 2 off the marker's opacity: 255 - 52 * 2 = 151, which is not yet
    // clean. The next move wipes the face and drops the dirt's alpha straight to 0.
    rub(p, 1, 52);
    EXPECT_EQ(P3_Hint[2]->getRing()->getOpacity(), 0);  // touching a face hides every ring
    EXPECT_EQ(p->faceMarker[1]->getOpacity(), 151);
    EXPECT_NEAR(dirtAlpha(p, 1), 151 / 255.0f, 1e-4);
    EXPECT_FALSE(p->faceWiped[1]);
    EXPECT_TRUE(p->hasEaten(2));
    EXPECT_EQ(p->faceMarker[2]->getOpacity(), 255);  // untouched
    rub(p, 1, 1);
    EXPECT_TRUE(p->faceWiped[1]);
    // Wiping also clears the fed mark, so the girl goes back to the animations without dirt on the
    // face.
    EXPECT_FALSE(p->hasEaten(1));
    EXPECT_EQ(dirtAlpha(p, 1), 0);
    EXPECT_FALSE(p->touchListener->isEnabled());
    frames(2);
    EXPECT_EQ(effectsOf("particle 1.mp3"), 1u);
    ASSERT_NE(P3_parti->lastToolParticles(), nullptr);
    EXPECT_EQ(P3_parti->lastToolParticles()->getPosition(), kFace[1]);
    EXPECT_EQ(p->napkin->getPosition(), p->napkinRest);  // jumps back, still held
    EXPECT_TRUE(p->dragging[6][0]);
    // The rubbing sound restarts at most once a second.
    auto wipes = effectsAfter(start, {"MOUTH WIPE.mp3"});
    // All 53 moves fell within one second, so the sound had no chance to start again.
    ASSERT_EQ(wipes.size(), 1u);
    // The pause after a clean face lasts no longer than this; without the wait the moves below
    // would be ignored.
    seconds(1.0);
    EXPECT_TRUE(p->touchListener->isEnabled());
    // Well above the 53 moves needed. No new touch is sent: the napkin follows because its drag
    // flag survived the pause.
    rub(p, 3, 80);  // the finger still down: the napkin follows it again
    EXPECT_TRUE(p->faceWiped[3]);
    wipes = effectsAfter(start, {"MOUTH WIPE.mp3"});
    ASSERT_GE(wipes.size(), 2u);
    for (size_t i = 1; i < wipes.size(); ++i) EXPECT_GE(wipes[i].second - wipes[i - 1].second, 1.0 - 1e-3);
}

TEST_F(Phase3NapkinTest, LettingGoSendsTheNapkinHomeAndSilencesEffectsEvenWhenNotHeld) {
    P3_Eating_View* p = openNapkin();
    for (int i = 0; i < 5; ++i) {
        // Counted for each tap: lifting a finger in the napkin stage silences the effects even if
        // the napkin was never touched.
        size_t stops = events->count("effects_stop_all");
        tap(900, 650);  // not on the napkin
        EXPECT_EQ(events->count("effects_stop_all"), stops + 1);
    }
    seconds(1.1);
    EXPECT_EQ(p->napkin->getPosition(), p->napkinRest);
    // Each tap sends the napkin home anew, so the previous motion has to be stopped first, or five
    // of them would run together.
    EXPECT_EQ(p->napkin->getNumberOfRunningActions(), 1u);  // one pulse, however many taps
    // Held, rubbed a little and let go: back home over a second, pulsing, at z-order 10.
    down(p->napkinRest);
    rub(p, 2, 10);
    up({kFace[2].x, kFace[2].y - 100});
    EXPECT_FALSE(p->dragging[6][0]);
    EXPECT_FALSE(p->wipeSoundOn);
    seconds(1.05);
    EXPECT_EQ(p->napkin->getPosition(), p->napkinRest);
    EXPECT_EQ(p->napkin->getLocalZOrder(), 10);
    EXPECT_EQ(p->napkin->getNumberOfRunningActions(), 1u);
    // Ten moves at 2 each leave 235. The partial wiping stays after the napkin is released.
    EXPECT_EQ(p->faceMarker[2]->getOpacity(), 255 - 20);
}

TEST_F(Phase3NapkinTest, TheThirdCleanFaceEndsThePhaseAndTouchesStayOff) {
    P3_Eating_View* p = openNapkin();
    // The faces are cleaned in the order 3, 2, 1, so the ending is seen to depend on how many are
    // clean and not on reaching character 3.
    for (int n : {3, 2}) {
        down(p->napkinRest);
        rub(p, n, 53);
        EXPECT_TRUE(p->faceWiped[n]) << n;
        up(p->napkinRest);
        // Long enough both for the pause after a clean face and for the napkin's one-second way
        // home, so it can be picked up again at its resting place.
        seconds(1.1);
    }
    down(p->napkinRest);
    rub(p, 1, 53);
    // The last face: the celebration at once.
    EXPECT_EQ(played("dog.json"), "Happy_EB,Happy_EB,Idle*");
    EXPECT_EQ(played("Girl_1.json"), "Happy_dancing,Happy_dancing_EB,Ideal_Happy,Ideal_Normal*");
    EXPECT_EQ(played("Girl_2.json"), "Happy_dancing,Happy_dancing_EB,Ideal_Happy_EB,Ideal_Normal*");
    EXPECT_EQ(effectsOf("two girl cheer.mp3"), 1u);
    EXPECT_EQ(effectsOf("WE ALL ENJOYED IT .mp3"), 1u);
    auto cheer = events->of("effect");
    double last = 0;
    for (auto& e : cheer)
        if (e["file"] == "WE ALL ENJOYED IT .mp3") last = e["t"];
    EXPECT_FALSE(p->touchListener->isEnabled());
    // Taken before Phase_done runs, so that its own silencing can be told apart from any caused by
    // the touches sent later.
    size_t silenced = events->count("effects_stop_all");
    frames(2);
    EXPECT_EQ(p->napkin->getPosition(), p->napkinRest);
    EXPECT_EQ(p->napkin->getNumberOfRunningActions(), 0u);  // resting, no longer pulsing
    // Together with the two frames this stays just short of 2 s after the last wipe; the next 0.2
    // s crosses that moment.
    seconds(1.9);
    EXPECT_EQ(P3_setting->menuButton->getNumberOfRunningActions(), 0u);
    seconds(0.2);
    EXPECT_GT(P3_setting->menuButton->getNumberOfRunningActions(), 0u);  // Phase_done: the home button pulses
    EXPECT_EQ(effectsOf("particle 2.mp3"), 0u);
    seconds(1.0);
    auto burst = events->of("effect");
    ASSERT_EQ(burst.back()["file"], "particle 2.mp3");
    EXPECT_NEAR(burst.back()["t"].get<double>() - last, 3.0, 0.05);
    // No touch does anything any more, and sad mode never comes.
    rub(p, 1, 5);
    up(p->napkinRest);
    tap(p->napkinRest.x, p->napkinRest.y);
    EXPECT_EQ(p->napkin->getPosition(), p->napkinRest);
    // The lift and the tap would each have silenced the effects in the napkin stage; a difference
    // of one shows that neither got through.
    EXPECT_EQ(events->count("effects_stop_all"), silenced + 1);  // Phase_done's only
    // Longer than the 30 s that normally bring sad mode, so its timer must have been stopped at
    // the end of the phase.
    seconds(35);
    EXPECT_FALSE(p->sadMode);
    EXPECT_EQ(sceneName(), "P3_Eating_View");
}

// ---------------------------------------------------------------- bad input

namespace {
// A copy of a built skeleton with one name gone, in a folder searched before the pack.
void writeWithout(const std::string& dir, const std::string& file, const std::string& name) {
    std::ifstream in(std::string(BUILD_DIR) + "/assets/" + file);
    std::stringstream text;
    text << in.rdbuf();
    // The quotes are part of the search text, so "h" matches only a whole string and not each name
    // containing that letter. All such strings are renamed together, which leaves references and
    // definitions consistent and the file readable.
    std::string s = text.str(), from = "\"" + name + "\"", to = "\"" + name + "_gone\"";
    // The search resumes behind the text just written, so it goes forward and ends once no match
    // is left.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the scene loads it.
    std::ofstream(dir + "/" + file) << s;
}
}  // namespace

TEST_F(Phase3NapkinTest, ASkeletonLackingTheMouthBoneOrTheDirtSlotIsSaidOnceAndTheMealGoesOn) {
    std::string dir = ::testing::TempDir() + "plumwick_p3_bad";
    std::filesystem::create_directories(dir);
    writeWithout(dir, "dog.json", "h");     // the dog's mouth bone and slot
    writeWithout(dir, "Girl_1.json", "3");  // Girl_1's food slot
    // The first folder wins, so the two altered skeletons are found there and the other files
    // still come from the built assets.
    FileLookup::instance().setSearchPaths({dir, BUILD_DIR "/assets"});
    std::vector<std::string> lines;
    // Forgets which once-only messages were already written; one logged by an earlier test would
    // otherwise be missing from the counts.
    log::resetOnce();
    log::setSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });

    P3_Eating_View* p = openAsking(2, 1);
    serve(p->cakeHome[1][0], 2);  // the cupcake has no bone to ride on
    EXPECT_TRUE(p->hasEaten(2));
    seconds(3.3);
    p->askedChar = 1;
    p->askedItem = 5;
    serve(p->glassHome, 1);
    seconds(3.6);
    for (int n : {1, 2, 3}) {
        down(p->napkinRest);
        rub(p, n, 53);
        up(p->napkinRest);
        seconds(1.1);
    }
    // The phase is done 2 s after the last face and the burst follows 1 s later, so both happen
    // while messages are still being collected.
    seconds(3.1);
    // The sink holds a reference to the local `lines`, so it has to be removed before this
    // function returns.
    log::setSink(nullptr);
    EXPECT_TRUE(p->faceWiped[1] && p->faceWiped[2] && p->faceWiped[3]);
    EXPECT_GT(P3_setting->menuButton->getNumberOfRunningActions(), 0u);
    size_t bone = 0, dogSlot = 0, girlSlot = 0;
    for (auto& l : lines) {
        // Each comparison adds 1 for a matching line. The wiping alone needs a slot in dozens of
        // moves, so a total of exactly one shows that repeats are suppressed.
        bone += l.find("bone \"h\"") != std::string::npos;
        dogSlot += l.find("slot \"h\"") != std::string::npos;
        girlSlot += l.find("slot \"3\"") != std::string::npos;
    }
    EXPECT_EQ(bone, 1u);
    EXPECT_EQ(dogSlot, 1u);
    EXPECT_EQ(girlSlot, 1u);
    // The lookup is shared by the whole process, so the altered skeletons must be taken off the
    // path for later tests. The checks above are all EXPECT, which do not leave the function, so a
    // failed one still reaches this.
    FileLookup::instance().setSearchPaths({BUILD_DIR "/assets"});
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- the asset pack

TEST_F(Phase3Test, ThePuppetsHaveEveryAnimationBoneAndSlotTheMealNames) {
    P3_Eating_View* p = open();
    // Key 1 collects the names for both girls and key 2 those for the dog. Each girl's skeleton
    // must therefore have the animations of the other's tables too.
    std::map<int, std::set<std::string>> names;
    for (const auto* table : {&phase3::kGirlFed, &phase3::kGirl1Hungry, &phase3::kGirl2Hungry, &phase3::kGirlSadFed,
                              &phase3::kGirlSadHungry})
        for (auto& e : *table)
            for (auto& a : e.play) names[1].insert(a.name);
    for (const auto* table : {&phase3::kDog, &phase3::kDogSad})
        for (auto& e : *table)
            for (auto& a : e.play) names[2].insert(a.name);
    for (int n = 1; n <= 3; ++n) {
        // Characters 1 and 3 share the girls' set; only character 2 uses the dog's.
        int kind = n == 2 ? 2 : 1;
        for (const auto* poses : {&phase3::kSadStart, &phase3::kSadEnd, &phase3::kLooksUp})
            for (auto* play : {&(*poses)[n].fed, &(*poses)[n].hungry})
                for (auto& a : *play) names[kind].insert(a.name);
        for (const auto* r : {&phase3::kEatsCupcake, &phase3::kDrinksCup, &phase3::kDrinksGlass, &phase3::kFinale})
            for (auto& a : (*r)[n].play) names[kind].insert(a.name);
    }
    for (int n = 1; n <= 3; ++n) {
        auto* skeleton = p->character(n)->skeleton();
        // Stops the test here, since the lookups below go through this pointer.
        ASSERT_NE(skeleton, nullptr);
        for (auto& name : names[n == 2 ? 2 : 1])
            EXPECT_TRUE(skeleton->data().findAnimation(name)) << kSkeleton[n] << " " << name;
        EXPECT_NE(p->character(n)->findSlot(phase3::kDirtSlot[n]), nullptr);
    }
    EXPECT_NE(p->dog->findBone("h"), nullptr);
}
