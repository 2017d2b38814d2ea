/*
 * Turns the game's part of the command line into globals, and the keyboard switches into the host
 * calls they stand for. configure has to run before the launch, because GameApp::onLaunchFinished
 * reads the caption and language globals once.
 */
#include "app/GameLaunch.h"

#include "app/HostInbound.h"
#include "app/ScriptHostFunctions.h"
#include "common/GameConfig.h"
#include "sim/InputRecorder.h"
#include "sim/Options.h"
#include "sim/Simulator.h"
#include "toolkit/Captions.h"
#include "toolkit/VoiceLanguage.h"

namespace game {

namespace {
// Does nothing unless a recorder is active.
void recordAsHost(const char* name, const std::string& arg) {
    if (auto* r = vellum::InputRecorder::active()) r->host(name, {arg});
}
}  // namespace

std::set<std::string> optionNames() { return {"privacy-url", "language"}; }
std::set<std::string> flagNames() { return {"captions"}; }

void configure(const vellum::Options& options) {
    if (auto url = options.extra.find("privacy-url"); url != options.extra.end()) privacyPolicyUrl = url->second;
    captionsOnCommandLine = options.flags.count("captions") > 0;
    if (auto code = options.extra.find("language"); code != options.extra.end()) languageOnCommandLine = code->second;
    host::registerWithSimulator();
    vellum::Simulator::registerSwitch("captions", [] { captionsOnCommandLine = true; });
}

void toggleCaptions() {
    bool on = !Captions::instance().enabled();
    // "1" and "0" are among the forms parseBool accepts for a script's setCaptions line, so the
    // recorded call can be replayed.
    recordAsHost("setCaptions", on ? "1" : "0");
    host::setCaptions(on);
}

void nextLanguage() {
    const char* next = VoiceLanguage::instance().next();
    recordAsHost("setLanguage", next);
    host::setLanguage(std::string(next));
}

}  // namespace game
