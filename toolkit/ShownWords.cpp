#include "toolkit/ShownWords.h"

#include <iterator>

namespace {

struct WordsRow {
    ShownText text;
    const char* words[kLanguageCount];  // by the index of languages(); English first
};

// Short enough for the thought bubble they stand in.
constexpr WordsRow kWords[] = {
    {ShownText::BedtimeBubble,
     {"It\u2019s BedTime..!!", "¡A la cama!", "Au dodo\u00a0!", "Ab ins Bett!", "Hora de nanar!", "सोने का समय!"}},
};

}  // namespace

const char* shownWords(ShownText text, int language) {
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    for (const WordsRow& row : kWords)
        if (row.text == text) return row.words[language] ? row.words[language] : row.words[kEnglish];
    return "";
}
