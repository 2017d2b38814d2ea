// build/plumwick: the game on a desktop, or headless under the simulator (see docs/command-line.md).
#include <filesystem>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <SDL.h>

#include "app/AppMain.h"
#include "app/assetcheck/AssetCheck.h"
#include "app/GameApp.h"
#include "app/GameLaunch.h"
#include "common/GameConfig.h"
#include "desktop/Desktop.h"
#include "sim/StopSignals.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "render/FrameStats.h"
#include "sim/Options.h"
#include "sim/Simulator.h"

namespace {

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
    // SIGTERM and SIGINT end the run through the frame loop (and the store is flushed), not
    // through handlers SDL would install as video or sound starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    vellum::stopSignals::install();
    vellum::Options options;
    std::string error;
    auto optionNames = game::optionNames();
    optionNames.insert("check-assets");
    if (!vellum::Options::parse(argc, argv, options, error, optionNames, game::flagNames())) {
        std::cerr << "plumwick: " << error << "\n" << vellum::Options::usage("plumwick", optionNames, game::flagNames());
        return 2;
    }
    if (auto dir = options.extra.find("check-assets"); dir != options.extra.end())
        return assetcheck::runCheck(dir->second, std::cout, std::cerr);
    game::configure(options);
    // A window is the user's session; a headless run stays the same on every machine.
    if (!options.headless) deviceLanguage = desktop::deviceLanguage;
    if (options.assets.empty()) options.assets = defaultAssets(argv[0]);
    vellum::FileLookup::instance().setSearchPaths({options.assets});
    if (!options.store.empty()) vellum::SettingsStore::instance().setPath(options.store);
    desktop::setLetterShortcut('c', game::toggleCaptions);
    desktop::setLetterShortcut('l', game::nextLanguage);

    GameApp& app = applicationMain();
    int status = 0;
    if (!options.headless) {
        status = desktop::runDesktop(app, options);
    } else {
        vellum::HeadlessHooks hooks;
        if (options.render) hooks = desktop::offscreenRenderHooks();
        status = vellum::runHeadless(app, options, std::cout, std::cerr, hooks);
    }
    // Ended by a signal: what was set and not flushed yet goes to the store too.
    if (vellum::stopSignals::received()) vellum::SettingsStore::instance().flush();
    return status;
}
