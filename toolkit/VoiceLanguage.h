#pragma once
// The language the voice lines and their captions speak. The game still asks for the voice files
// by their own names; the file lookup finds the chosen language's copy in its folder, and the
// English file where there is none. A change is heard from the next voice line on (the one
// playing goes on) and is kept in the store key "Language" for the next launch. Text that names
// no language of the table gives English, with one log line.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/Languages.h"

class VoiceLanguage {
public:
    static VoiceLanguage& instance();

    // At launch: `commandLine` (--language) for this run, else the store's "Language", else the
    // device's language as the host reports it (asked only then; "" or nullopt: it knows none), else
    // English. The store is not written. A `language` event tells the choice, unless nothing chose
    // (English by default).
    void chooseAtLaunch(const std::optional<std::string>& commandLine,
                        const std::function<std::optional<std::string>()>& deviceLanguage);
    // The host's or the player's choice: applied and kept in the store (written in the background).
    void change(std::string_view code);
    // The language after the current one in the table (after the last, the first).
    const char* next() const;
    // Changes to next().
    void cycle() { change(next()); }
    // English, as before any choice (tests, benchmarks).
    void reset() { apply(kEnglish); }

    int current() const { return current_; }
    const char* code() const { return languages()[static_cast<size_t>(current_)].code; }

private:
    VoiceLanguage() = default;
    // The language `text` names, else English with one log line saying where the text came from.
    static int resolve(std::string_view text, const char* from);
    void apply(int index);
    void announce() const;

    int current_ = kEnglish;
};
