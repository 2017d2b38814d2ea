/*
 * Holds fixed tables of what the game expects of its art: the sizes of pictures used for touches
 * and drops, the names on its puppets, and how particular sounds are played. Each table is a
 * function-local static, built on the first call and handed out by const reference, so callers can
 * keep the reference while the program runs. Sounds work the other way round: the caller passes a
 * file name and gets a value back, with a default for names that have no row. Nothing here opens a
 * file, so a changed asset name has to be changed here by hand.
 */
#include "app/assetcheck/AssetNeeds.h"

namespace assetcheck {

// The sizes are the generated pack's; the check of the pack itself keeps them in step.
const std::vector<PlaySize>& playSizes() {
    // Each row gives file, role, width and height in that order. With `kSizeFactor` at 2.0, the
    // 220 x 130 of the first row allows widths from 110 to 440 and heights from 65 to 260.
    static const std::vector<PlaySize> sizes = {
        {"Main_play.png", "touch target", 220, 130},
        {"Main_Title.png", "touch target", 520, 190},
        {"Main_sound-on.png", "touch target", 120, 120},
        {"sound-on.png", "touch target", 100, 100},
        {"menu.png", "touch target", 100, 100},
        {"back.png", "touch target", 100, 100},
        {"Level_1.png", "touch target", 180, 180},
        {"Level_2.png", "touch target", 180, 180},
        {"Level_3.png", "touch target", 180, 180},
        {"Level_4.png", "touch target", 180, 180},
        {"Level_5.png", "touch target", 180, 180},
        {"phase1_House_1.png", "touch target", 400, 400},
        {"phase1_House_2.png", "touch target", 400, 400},
        {"phase1_Next.png", "touch target", 110, 110},
        {"phase1_Preview.png", "touch target", 110, 110},
        {"phase1_House_1_Thumb_1.png", "touch target", 130, 130},
        {"phase1_pannel_tag_1.png", "touch target", 116, 76},
        {"Indication2.png", "hit square", 120, 120},
        {"P2_dustbeen.png", "drop zone", 110, 130},
        {"P2_big_size.png", "touch target", 110, 110},
        {"P2_small_size.png", "touch target", 96, 96},
        {"P2_sticker1.png", "touch target", 140, 140},
        {"P2_frame2_1.png", "touch target", 150, 130},
        {"P2_table2_1.png", "touch target", 180, 170},
        {"P2_durbeen2_1.png", "touch target", 150, 120},
        {"P2_decortion2_1.png", "touch target", 130, 170},
        {"P3_use_napkin.png", "touch target", 110, 90},
        {"P3_use_glass_blank-water.png", "touch target", 72, 104},
        {"P3_use_coffy cup1.png", "touch target", 84, 84},
        {"P3_use_cup-cake1.png", "touch target", 72, 80},
        {"phase5_ball.png", "touch target", 84, 84},
        {"P4_Star_2.png", "hit square", 32, 32},  // drawn over the 40 x 40 square a stroke must reach
        {"phase5_heart.png", "touch target", 100, 92},
        {"phase5_blanket_1.png", "touch target", 600, 300},
        {"phase5_music-toy.png", "touch target", 120, 110},
        {"phase5_on_off-light.png", "touch target", 90, 580},
        {"phase5_heart_ero.png", "drop zone", 30, 30},
    };
    return sizes;
}

namespace {
// Builds the list that both girl puppets share. Spelling and case are part of a name:
// "Ideal_Happy_EB" and "Ideal_happy_EB" are separate entries, so tidying one up would ask for a
// different animation.
std::vector<std::string> girlAnimations() {
    std::vector<std::string> a = {"Ideal_Normal", "Ideal_Normal_EB", "Ideal_Normal_EB_F", "Ideal_Happy", "Ideal_Happy_EB",
                                  "Ideal_happy_EB", "Ideal_happy_EB_F", "Ideal_Sad", "Ideal_Sad_EB", "Ideal_Sad_EB_F",
                                  "Clapping_Happy", "Clapping_Happy_EB", "Clapping_Happy_EB_F", "Look_arround_Down_Normal_EB_F",
                                  "Extra", "Eating_EB_F", "Drink_EB_F", "Happy_dancing", "Happy_dancing_EB",
                                  "Normal_dancing_EB", "Sleeping", "Idel_near Door_normal_EB", "Idel_near Door_Happy_EB"};
    // Adds four names per direction, 16 in all: one "_EB" for each mood, such as
    // "Look_arround_Left_Sad_EB", and one "_EB_F" for Happy alone. That is why
    // "Look_arround_Down_Normal_EB_F" has to stand in the fixed list above.
    for (const char* dir : {"Left", "Right", "Up", "Down"}) {
        for (const char* mood : {"Happy", "Normal", "Sad"}) a.push_back(std::string("Look_arround_") + dir + "_" + mood + "_EB");
        a.push_back(std::string("Look_arround_") + dir + "_Happy_EB_F");
    }
    return a;
}
}  // namespace

const std::vector<PuppetNames>& puppetNames() {
    // The braces follow the field order of `PuppetNames`: animations, then bones, then slots. An
    // empty pair means that no name of that kind is asked for.
    static const std::vector<PuppetNames> names = {
        {"Builder", {"Idle", "Idle_EB", "Hammer_EB", "Hammer_Stair", "Hammer_Stair_EB"}, {"R_Hand_3"}, {}},
        {"Girl_1", girlAnimations(), {"Lips"}, {"3"}},
        {"Girl_2", girlAnimations(), {"Lips"}, {"3"}},
        {"dog",
         {"Idle", "Idle_F", "Idle_Sad", "Happy", "Happy_EB", "Left", "Left_Sad", "Right", "Up", "Down", "Eat_EB_F", "Drink",
          "Sleeping"},
         {"h", "bone4"},
         {"h"}},
    };
    return names;
}

// Compares the whole name exactly, including case and the double space in "level  screen
// music.mp3". For example, "sleep music.mp3" gives stream false and loops true.
SoundUse soundUse(const std::string& file) {
    struct Row {
        const char* file;
        SoundUse use;
    };
    static const Row loops[] = {
        {"main screen music.mp3", {true, true}},
        {"level  screen music.mp3", {true, true}},
        {"sleep music.mp3", {false, true}},  // the music toy of bedtime, a looping effect
    };
    for (const auto& r : loops)
        if (file == r.file) return r.use;
    // A name without a row counts as an effect played once, so a new looping or streamed sound
    // needs a row above.
    return {false, false};
}

}  // namespace assetcheck
