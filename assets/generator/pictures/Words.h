#pragma once
// The words pictures carry, in every language of the game: a picture that shows them is drawn
// again for each language into its folder ("es/Main_play.png"), beside the English file the game
// falls back to.
#include <string>

// The words for `english` in the language of that index of languages() (English first); `english`
// itself where the language has none, or for words no picture translates.
std::string pictureWords(const std::string& english, int language);
