#include "pictures/Words.h"

#include "toolkit/Languages.h"

namespace {

struct WordsRow {
    const char* words[kLanguageCount];  // by the index of languages(); English first
};

// Short, as the buttons and boards have room for; the six welcome boards stay six different
// greetings in each language, in the same order.
constexpr WordsRow kWords[] = {
    // the title
    {{"PLAY", "JUGAR", "JOUER", "SPIELEN", "JOGAR", "खेलो"}},
    {{"tree house fun", "la casita del árbol", "la cabane dans l'arbre", "Baumhaus-Spaß", "casinha na árvore", "पेड़ वाला घर"}},
    // the loading screen
    {{"please wait...", "espera un poco...", "un petit instant...", "einen Moment...", "espere um pouco...", "थोड़ा रुको..."}},
    // phase 1's buttons
    {{"next", "sigue", "suivant", "weiter", "próximo", "आगे"}},
    {{"again", "otra vez", "encore", "nochmal", "de novo", "फिर से"}},
    // the welcome boards
    {{"WELCOME", "BIENVENIDOS", "BIENVENUE", "WILLKOMMEN", "BEM-VINDOS", "स्वागत है"}},
    {{"HELLO", "HOLA", "BONJOUR", "HALLO", "OLÁ", "नमस्ते"}},
    {{"HOME", "MI CASITA", "CHEZ NOUS", "ZUHAUSE", "MEU LAR", "मेरा घर"}},
    {{"HI!", "¡QUÉ TAL!", "SALUT\u00a0!", "HUHU!", "OI!", "हाय!"}},
    {{"COME IN", "ADELANTE", "ENTREZ", "KOMM REIN", "ENTRE", "अंदर आओ"}},
    {{"OUR DEN", "NUESTRO RINCÓN", "NOTRE CABANE", "UNSER VERSTECK", "NOSSO CANTINHO", "हमारा अड्डा"}},
};

}  // namespace

std::string pictureWords(const std::string& english, int language) {
    if (language <= kEnglish || language >= kLanguageCount) return english;
    for (const WordsRow& row : kWords)
        if (english == row.words[kEnglish]) return row.words[language] ? row.words[language] : english;
    return english;
}
