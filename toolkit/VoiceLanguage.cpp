/*
 * Turns text naming a language into an index and keeps the current one. A choice passes through
 * resolve(), then apply(), which sets the index and the lookup's folder together. announce() must
 * follow apply(), since the event carries the current code.
 */
#include "toolkit/VoiceLanguage.h"

#include "base/Events.h"
#include "base/Log.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"

using namespace vellum;

namespace {
constexpr const char* kStoreKey = "Language";
// Counted in bytes: a text of 41 is logged as its first 40 and "... (41 bytes)".
constexpr size_t kShownAtMost = 40;

// Outside text as a log line can show it: printable ASCII, cut short.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kShownAtMost)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > kShownAtMost) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}
}  // namespace

VoiceLanguage& VoiceLanguage::instance() {
    static VoiceLanguage language;
    return language;
}

int VoiceLanguage::resolve(std::string_view text, const char* from) {
    if (auto index = matchLanguage(text)) return *index;
    log::warn("language \"%s\" (%s) is not one the game speaks (%s); English is used", shown(text).c_str(), from,
              languageCodes().c_str());
    return kEnglish;
}

void VoiceLanguage::apply(int index) {
    current_ = index;
    FileLookup::instance().setLanguageFolder(index == kEnglish ? "" : languages()[static_cast<size_t>(index)].code);
}

void VoiceLanguage::announce() const { Events::instance().emit("language", {{"code", code()}}); }

void VoiceLanguage::chooseAtLaunch(const std::optional<std::string>& commandLine,
                                   const std::function<std::optional<std::string>()>& deviceLanguage) {
    auto& store = SettingsStore::instance();
    std::optional<int> chosen;
    // The first source present decides, even if its text matches no language: an unknown
    // command-line value gives English and does not fall through to the store.
    if (commandLine) {
        chosen = resolve(*commandLine, "--language");
    } else if (store.has(kStoreKey)) {
        chosen = resolve(store.getString(kStoreKey), "the store's \"Language\"");
    } else if (auto device = deviceLanguage ? deviceLanguage() : std::nullopt; device && !device->empty()) {
        chosen = resolve(*device, "the device's language");
    }
    apply(chosen.value_or(kEnglish));
    if (chosen) announce();
}

void VoiceLanguage::change(std::string_view code) {
    apply(resolve(code, "the host's choice"));
    announce();
    auto& store = SettingsStore::instance();
    // Stores the code of the language now in force, not the text passed in, so an unknown choice
    // is kept as English.
    store.setString(kStoreKey, this->code());
    store.flushInBackground();  // the frame of the switch does not wait for the disk
}

// The remainder wraps the index: in a table of 3, index 2 gives (2 + 1) % 3 = 0.
const char* VoiceLanguage::next() const { return languages()[static_cast<size_t>((current_ + 1) % kLanguageCount)].code; }
