// build/plumwick: the game on a desktop, or headless under the simulator (see the README).
#include <filesystem>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include "app/AppMain.h"
#include "app/assetcheck/AssetCheck.h"
#include "app/GameApp.h"
#include "app/GameConfig.h"
#include "app/HostInbound.h"
#include "desktop/Desktop.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "render/FrameStats.h"
#include "sim/InputRecorder.h"
#include "sim/Options.h"
#include "sim/Simulator.h"
#include "toolkit/Captions.h"
#include "toolkit/VoiceLanguage.h"

namespace {
const std::set<std::string> kGameOptions = {"privacy-url", "check-assets", "language"};
const std::set<std::string> kGameFlags = {"captions"};

// The asset pack built beside the executable.
std::string defaultAssets(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return (exe.parent_path() / "assets").string();
}
}  // namespace

int main(int argc, char** argv) {
    vellum::FrameStats::instance().programStarted();
#ifdef __GLIBC__
    // Pictures are large blocks made on one thread (the decode worker) and freed on another, or
    // once the driver holds them. With one heap for all threads, what a scene frees is reused for
    // the next, rather than sitting free in one thread's heap while another grows its own.
    mallopt(M_ARENA_MAX, 1);
#endif
    vellum::Options options;
    std::string error;
    if (!vellum::Options::parse(argc, argv, options, error, kGameOptions, kGameFlags)) {
        std::cerr << "plumwick: " << error << "\n" << vellum::Options::usage("plumwick", kGameOptions, kGameFlags);
        return 2;
    }
    if (auto dir = options.extra.find("check-assets"); dir != options.extra.end())
        return assetcheck::runCheck(dir->second, std::cout, std::cerr);
    if (auto url = options.extra.find("privacy-url"); url != options.extra.end()) privacyPolicyUrl = url->second;
    captionsOnCommandLine = options.flags.count("captions") > 0;
    if (auto code = options.extra.find("language"); code != options.extra.end()) languageOnCommandLine = code->second;
    // A window is the user's session; a headless run stays the same on every machine.
    if (!options.headless) deviceLanguage = desktop::deviceLanguage;
    if (options.assets.empty()) options.assets = defaultAssets(argv[0]);
    vellum::FileLookup::instance().setSearchPaths({options.assets});
    if (!options.store.empty()) vellum::SettingsStore::instance().setPath(options.store);
    host::registerWithSimulator();
    // A key that does what a host function does is recorded as that call, so a replay does it too.
    auto recordAsHost = [](const char* name, const std::string& arg) {
        if (auto* r = vellum::InputRecorder::active()) r->host(name, {arg});
    };
    desktop::setLetterShortcut('c', [recordAsHost] {
        bool on = !Captions::instance().enabled();
        recordAsHost("setCaptions", on ? "1" : "0");
        host::setCaptions(on);
    });
    desktop::setLetterShortcut('l', [recordAsHost] {
        const char* next = VoiceLanguage::instance().next();
        recordAsHost("setLanguage", next);
        host::setLanguage(std::string(next));
    });
    vellum::Simulator::registerSwitch("captions", [] { captionsOnCommandLine = true; });

    GameApp& app = applicationMain();
    if (!options.headless) return desktop::runDesktop(app, options);
    vellum::HeadlessHooks hooks;
    if (options.render) hooks = desktop::offscreenRenderHooks();
    return vellum::runHeadless(app, options, std::cout, std::cerr, hooks);
}
