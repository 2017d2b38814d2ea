#pragma once
#include <functional>
#include <string>

#include "director/View.h"

namespace vellum {

// The game's application object. A host creates one, asks for its surface attributes, then calls
// onLaunchFinished(); later onEnteredBackground() / onWillEnterForeground() pairs.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual SurfaceAttributes surfaceAttributes() { return {}; }
    virtual bool onLaunchFinished() = 0;
    virtual void onEnteredBackground() {}
    virtual void onWillEnterForeground() {}

    // Opens a web address in the browser (desktop) or records it (simulator): the host decides.
    static bool openURL(const std::string& url);
    using URLOpener = std::function<bool(const std::string&)>;
    static void setURLOpener(URLOpener opener);
};

}  // namespace vellum
