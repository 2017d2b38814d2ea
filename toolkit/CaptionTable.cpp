/*
 * Maps a voice file to its caption through one constant table, fixed at compile time. Captions
 * looks a line up here when an effect starts and takes null to mean that the sound has no caption.
 * The keys are unique, so the order of the rows decides no result and can follow the screens.
 */
#include "toolkit/CaptionTable.h"

#include <cstring>

namespace {
// In the order the screens speak them.
constexpr CaptionRow kCaptions[] = {
    // title screen
    {"plumwick.mp3", "Plumwick!"},
    // phase 1: the tree house
    {"SELECT A HOUSE .mp3", "Select a house!"},
    {"SELECT A HOUSE OF YOUR CHOICE .mp3", "Select a house of your choice!"},
    {"LET'S DESIGN A NICE TREE HOUSE .mp3", "Let's design a nice tree house!"},
    {"choose the color of your house.mp3", "Choose the color of your house!"},
    {"SELECT A WELLCOME BOARD .mp3", "Select a welcome board!"},
    {"LOOK YOUR HOUSE IS READY NOW.mp3", "Look, your house is ready now!"},
    {"WOW .mp3", "Wow!"},
    {"HMM LOVELY .mp3", "Hmm, lovely!"},
    {"YES THAT'S PERFECT .mp3", "Yes, that's perfect!"},
    {"LOVELY .mp3", "Lovely!"},
    {"PERFECT .mp3", "Perfect!"},
    {"THAT'S BEAUTIFUL.mp3", "That's beautiful!"},
    {"VERY GOOD.mp3", "Very good!"},
    {"WONDERFUL .mp3", "Wonderful!"},
    {"WOW THAT'S BEAUTIFUL.mp3", "Wow, that's beautiful!"},
    // phase 2: the room
    {"TIME TO DECORATE THE ROOM.mp3", "Time to decorate the room!"},
    {"NICE LAMP .mp3", "Nice lamp!"},
    {"NICE TEDDY .mp3", "Nice teddy!"},
    {"WOW THAT'S SWEET .mp3", "Wow, that's sweet!"},
    {"SO CUTE .mp3", "So cute!"},
    {"AW THAT'S MY FAVORITE .mp3", "Aw, that's my favorite!"},
    {"THE FRAME LOOKS BEAUTIFUL.mp3", "The frame looks beautiful!"},
    {"THAT'S SO NICE .mp3", "That's so nice!"},
    {"AMAZING .mp3", "Amazing!"},
    {"FANTASTIC .mp3", "Fantastic!"},
    {"GREAT FURNITURE .mp3", "Great furniture!"},
    {"AHA THIS FURNITURE LOOKS VERY NICE .mp3", "Aha, this furniture looks very nice!"},
    {"HMM WOW .mp3", "Hmm, wow!"},
    {"IT'S SO BEAUTIFUL.mp3", "It's so beautiful!"},
    {"GREAT CHOICE .mp3", "Great choice!"},
    {"LOVELY CHOICE .mp3", "Lovely choice!"},
    {"THAT'S SO PERFECT .mp3", "That's so perfect!"},
    {"AW VERY NICE .mp3", "Aw, very nice!"},
    {"SO PREETY .mp3", "So pretty!"},
    {"WONDERRFUL .mp3", "Wonderful!"},
    // phase 3: the meal
    {"TIME TO HAVE SOME FOOD.mp3", "Time to have some food!"},
    {"WIPE OF THE FACE .mp3", "Wipe off the face!"},
    {"HMM IT'S GONNA BE YUMMY .mp3", "Hmm, it's gonna be yummy!"},
    {"AHA TASTY .mp3", "Aha, tasty!"},
    {"I AM LOVING IT .mp3", "I am loving it!"},
    {"AW VERY YUMMY .mp3", "Aw, very yummy!"},
    {"SO REFRESHING .mp3", "So refreshing!"},
    {"AHH THAT'S MY FAVORITE .mp3", "Ahh, that's my favorite!"},
    {"WOW I LOVE THIS CAKE.mp3", "Wow, I love this cake!"},
    {"IT'S SO REFRESHING .mp3", "It's so refreshing!"},
    {"NICE TEA .mp3", "Nice tea!"},
    {"NICE COFFEE.mp3", "Nice coffee!"},
    {"WOW I LOVE THE JUICE .mp3", "Wow, I love the juice!"},
    {"IT'S TOO GOOD.mp3", "It's too good!"},
    {"HMM I ENJOYED IT .mp3", "Hmm, I enjoyed it!"},
    {"THE FOOD WAS GREAT .mp3", "The food was great!"},
    {"WE ALL ENJOYED IT .mp3", "We all enjoyed it!"},
    // phase 4: the stars
    {"TIME TO DO SOME ACTIVITY.mp3", "Time to do some activity!"},
    {"CONNECT THE STARS.mp3", "Connect the stars!"},
    {"WOW THAT'S PERFCT.mp3", "Wow, that's perfect!"},
    {"YOU ARE GENIUS .mp3", "You are a genius!"},
    {"YOU ARE VERY CLEVER .mp3", "You are very clever!"},
    {"AHA THAT'S INTELLIGENT .mp3", "Aha, that's intelligent!"},
    // phase 5: bedtime
    {"TIME TO SLEEP NOW .mp3", "Time to sleep now!"},
    {"AW THE BLANKET IS SO COZY.mp3", "Aw, the blanket is so cozy!"},
    {"SWITCH OFF THE LIGHT .mp3", "Switch off the light!"},
    {"HAVE SWEET DREAMS .mp3", "Have sweet dreams!"},
    {"HMM LOVING IT .mp3", "Hmm, loving it!"},
    {"AW VERY CUTE .mp3", "Aw, very cute!"},
    {"THANK YOU .mp3", "Thank you!"},
};
}  // namespace

// The span views the static array itself, so it stays valid for the whole run and can be kept
// without a copy. The array takes its size from its rows, so a new row is seen here and by
// captionFor with no count to update.
std::span<const CaptionRow> captionTable() { return kCaptions; }

// The name must match byte for byte: "WOW .mp3" finds its row, while "WOW.mp3", "wow .mp3" and
// "es/WOW .mp3" give null. The file must not be null, because strcmp reads it.
const char* captionFor(const char* file) {
    // The first match wins, so a second row with the same key would never be reached. strcmp is
    // needed because == would compare addresses, and a name built at run time has its own.
    for (const CaptionRow& row : kCaptions)
        if (std::strcmp(row.file, file) == 0) return row.text;
    // Null is an ordinary answer: "tap button1.mp3" has no row, so Captions::effectStarted returns
    // early and a tap during a spoken line leaves that line's caption standing.
    return nullptr;
}
