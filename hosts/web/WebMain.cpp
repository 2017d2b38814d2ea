// build-web/plumwick.js: the game in a browser page. The page (hosts/web/page/) downloads the
// asset pack into the page's file system, then calls main with a command line made from the
// page's address (see docs/browser.md):
//   --assets /assets --store /persist/settings.xml [--captions] [--language CODE] [--seed N] [--log -] [--record FILE]
//   [--test-clock]                                   the game played in the page, or
//   --headless --script FILE [--seed N] [--log -]    a script on the virtual clock, as the headless
//                                                    program runs it
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "WebCanvas.h"
#include "WebPage.h"
#include "WebHostChannel.h"
#include "WebSession.h"
#include "app/AppMain.h"
#include "app/GameApp.h"
#include "app/GameLaunch.h"
#include "common/GameConfig.h"
#include "base/Events.h"
#include "base/Log.h"
#include "base/LogText.h"
#include "base/Random.h"
#include "media/AudioEngine.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "media/web/AudioWebAudio.h"
#include "sim/Options.h"
#include "sim/Simulator.h"
#include "toolkit/Captions.h"
#include "toolkit/SceneFiles.h"

namespace {

// Hands every whole line written to it to the page: the event log (log lines) or the console.
class PageLineBuffer : public std::stringbuf {
public:
    explicit PageLineBuffer(void (*sink)(const std::string&)) : sink_(sink) {}
    int sync() override {
        std::string text = str();
        size_t start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            sink_(text.substr(start, nl - start));
        str(text.substr(start));
        return 0;
    }

private:
    void (*sink_)(const std::string&);
};

class PageStream : public std::ostream {
public:
    explicit PageStream(void (*sink)(const std::string&)) : std::ostream(&buffer_), buffer_(sink) {}
    ~PageStream() override { flush(); }

private:
    PageLineBuffer buffer_;
};

// A scripted run: exactly the headless program's, its event log handed to the page line by
// line. Nothing is drawn per frame (as headless); screenshots and the last frame are.
int runScript(GameApp& app, const vellum::Options& options) {
    static PageStream log(web::logLine), console(web::consoleLine);
    static web::WebCanvas canvas;
    vellum::HeadlessHooks hooks;
    hooks.drawing = vellum::Simulator::FrameDrawing::None;
    hooks.launched = [](vellum::HostContract& host) { canvas.open("#canvas", host); };
    hooks.screenshot = [](const std::string& path) { return canvas.screenshot(path); };
    hooks.finished = [](vellum::HostContract& host) { host.drawNow(); };
    int status = vellum::runHeadless(app, options, log, console, hooks);
    log.flush();
    console.flush();
    return status;
}

std::unique_ptr<web::WebSession> g_session;

}  // namespace

namespace {
// clang-format off
EM_JS(char*, page_language, (), {
    const code = navigator.language || "";
    return code ? stringToNewUTF8(code) : 0;
});
// clang-format on

// The browser's language, as the desktop reports the system's.
std::optional<std::string> browserLanguage() {
    char* code = page_language();
    if (!code) return std::nullopt;
    std::string text = code;
    free(code);
    return text;
}
}  // namespace

extern "C" {
// The C and L keys, as in the desktop window: captions on / off, the next voice language; both
// kept in the store.
EMSCRIPTEN_KEEPALIVE void plumwick_toggle_captions() { game::toggleCaptions(); }
EMSCRIPTEN_KEEPALIVE void plumwick_next_language() { game::nextLanguage(); }
EMSCRIPTEN_KEEPALIVE int plumwick_captions_enabled() { return Captions::instance().enabled() ? 1 : 0; }
}

int main(int argc, char** argv) {
    vellum::Options options;
    std::string error;
    auto flagNames = game::flagNames();
    flagNames.insert("test-clock");
    if (!vellum::Options::parse(argc, argv, options, error, game::optionNames(), flagNames)) {
        web::consoleLine("plumwick: " + error);
        web::scriptFinished(2);
        return 2;
    }
    game::configure(options);
    // A visitor's browser tells the language; a scripted run stays the same in every browser.
    if (!options.headless) deviceLanguage = browserLanguage;
    vellum::FileLookup::instance().setSearchPaths({options.assets.empty() ? "/assets" : options.assets});
    auto& store = vellum::SettingsStore::instance();
    if (!options.store.empty()) store.setPath(options.store);
    store.setWrittenHook(web::keepSettings);
    GameApp& app = applicationMain();

    if (options.headless) {
        int status = runScript(app, options);
        web::scriptFinished(status);
        return status;
    }
    // The game played: its own seed each visit unless the address gives one.
    uint32_t seed = options.seed.value_or(static_cast<uint32_t>(emscripten_get_now() * 1000.0));
    vellum::random::seed(seed);
    if (!options.log.empty()) {
        vellum::Events::instance().addSink([](const nlohmann::json& r) { web::logLine(vellum::logLine(r)); });
    }
    vellum::Application::setURLOpener(web::openUrl);
    setSceneFilesShare(web::sceneFilesShare);
    vellum::Events::instance().addSink([](const nlohmann::json& r) {
        if (r.value("ev", "") == "scene") web::sceneShown(r.value("name", ""));
    });
    if (auto sound = vellum::WebAudioBackend::open()) vellum::AudioEngine::instance().setBackend(std::move(sound));
    else vellum::log::warn("the page has no Web Audio: the game is silent");
    HostChannel::install(std::make_unique<web::WebHostChannel>());
    g_session = std::make_unique<web::WebSession>(app, options, seed, options.flags.count("test-clock") > 0);
    return 0;
}
