/*
 * Registers each inward host call under its name with a function that works in two stages. The
 * first stage checks the textual arguments of a script line and, when they are wrong, fills err
 * and returns a null call; otherwise it returns a closure that makes the real call in HostInbound
 * when run. Checking therefore has no effect on the game, and the closures own copies of their
 * arguments.
 */
#include "app/ScriptHostFunctions.h"

#include <cstdlib>
#include <sstream>

#include "app/HostInbound.h"
#include "sim/Simulator.h"

namespace host {

namespace {
using Args = std::vector<std::string>;

using vellum::Simulator;
using Call = Simulator::HostCall;

// Leaves out untouched when it returns false, so callers must not read it then. The match is
// exact: "True" or "yes" is refused.
bool parseBool(const Args& a, bool& out, std::string& err) {
    if (a.size() != 1 || (a[0] != "0" && a[0] != "1" && a[0] != "true" && a[0] != "false")) {
        err = "expected one argument: 1, 0, true or false";
        return false;
    }
    out = a[0] == "1" || a[0] == "true";
    return true;
}

// A list argument: comma-separated, "-" for an empty list.
std::vector<std::string> list(const std::string& s) {
    std::vector<std::string> out;
    if (s == "-") return out;
    std::stringstream in(s);
    // Empty items between commas are kept but a trailing one is not: "a,,b" gives "a", "", "b",
    // while "a," gives just "a". An empty string gives an empty list, as "-" does.
    for (std::string item; std::getline(in, item, ',');) out.push_back(item);
    return out;
}

bool none(const Args& a, std::string& err) {
    if (!a.empty()) err = "takes no arguments";
    return a.empty();
}

// A function of one switch argument.
Simulator::HostFunction withBool(void (*fn)(bool)) {
    // Captures the plain function pointer, so the returned function stays valid after withBool has
    // ended.
    return [fn](const Args& a, std::string& err) -> Call {
        bool v;
        if (!parseBool(a, v, err)) return nullptr;
        // v is captured by value because the call runs after this frame is gone.
        return [fn, v] { fn(v); };
    };
}

// A function of no argument.
Simulator::HostFunction withNone(void (*fn)()) {
    return [fn](const Args& a, std::string& err) -> Call {
        if (!none(a, err)) return nullptr;
        return fn;
    };
}
}  // namespace

void registerWithSimulator() {
    Simulator::registerHostFunction("isshowFullAdAtLevelScreenFromService", withBool(isshowFullAdAtLevelScreenFromService));
    Simulator::registerHostFunction("FullAdClosedCallback", withBool(FullAdClosedCallback));
    Simulator::registerHostFunction("setCaptions", withBool(setCaptions));
    Simulator::registerHostFunction("setLanguage", [](const Args& a, std::string& err) -> Call {
        if (a.size() > 1) {
            err = "takes one language code (none: the host sent no text)";
            return nullptr;
        }
        // Keeps "no argument" apart from an empty argument: the first becomes nullopt, which
        // setLanguage ignores with a warning.
        auto code = a.empty() ? std::nullopt : std::optional<std::string>(a[0]);
        return [code] { setLanguage(code); };
    });
    Simulator::registerHostFunction("PauseView", withNone(PauseView));
    Simulator::registerHostFunction("ResumeView", withNone(ResumeView));
    auto twoLists = [](void (*fn)(const Args&, const Args&)) {
        return [fn](const Args& a, std::string& err) -> Call {
            if (a.size() != 2) {
                err = "expected two comma-separated lists (\"-\" for an empty one)";
                return nullptr;
            }
            // The lists are split now and stored in the closure, since the script's argument
            // vector may not live until the call runs.
            return [fn, first = list(a[0]), second = list(a[1])] { fn(first, second); };
        };
    };
    Simulator::registerHostFunction("getMoreAppImgPath", twoLists(getMoreAppImgPath));
    Simulator::registerHostFunction("getMoreAppBtnImgPath", twoLists(getMoreAppBtnImgPath));
    Simulator::registerHostFunction("getMoreAppExtras", [](const Args& a, std::string& err) -> Call {
        if (a.size() != 1) {
            err = "expected one comma-separated list of whole numbers (\"-\" for an empty one)";
            return nullptr;
        }
        std::vector<int> figures;
        for (auto& s : list(a[0])) {
            char* end = nullptr;
            long v = std::strtol(s.c_str(), &end, 10);
            // Both tests are needed. For "12x" strtol stops at the x, so *end is not zero; for an
            // empty item, as in "1,,2", end points at the terminator and only s.empty() catches
            // it.
            if (s.empty() || *end) {
                err = "\"" + s + "\" is not a whole number";
                return nullptr;
            }
            figures.push_back(static_cast<int>(v));
        }
        return [figures] { getMoreAppExtras(figures); };
    });
    Simulator::registerHostFunction("ScaleMyView", [](const Args& a, std::string& err) -> Call {
        if (a.size() > 1) {
            err = "takes at most one argument (none: the host sent no text)";
            return nullptr;
        }
        // With no argument the text is nullopt, which ScaleMyView reads as the figure 0.
        auto text = a.empty() ? std::nullopt : std::optional<std::string>(a[0]);
        return [text] { ScaleMyView(text); };
    });
}

}  // namespace host
