#pragma once
// Words a screen shows that are no voice line's caption, in every language: the game shows the
// chosen language's (English where a language has none).
#include "toolkit/Languages.h"

enum class ShownText { BedtimeBubble };

const char* shownWords(ShownText text, int language);
