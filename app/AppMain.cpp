/*
 * Owns the single application object; the old one is destroyed before its replacement is
 * constructed.
 */
#include "app/AppMain.h"

#include <memory>

#include "app/GameApp.h"
#include "base/Log.h"

GameApp& applicationMain() {
    static std::unique_ptr<GameApp> app;
    vellum::log::debug("main: %s the application", app ? "replacing" : "creating");
    app.reset();
    app = std::make_unique<GameApp>();
    return *app;
}
