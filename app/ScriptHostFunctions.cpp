#include "app/ScriptHostFunctions.h"

#include <cstdlib>
#include <sstream>

#include "app/HostInbound.h"
#include "sim/Simulator.h"

namespace host {

namespace {
using Args = std::vector<std::string>;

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
    for (std::string item; std::getline(in, item, ',');) out.push_back(item);
    return out;
}

bool none(const Args& a, std::string& err) {
    if (!a.empty()) err = "takes no arguments";
    return a.empty();
}
}  // namespace

void registerWithSimulator() {
    using vellum::Simulator;
    Simulator::registerHostFunction("isshowFullAdAtLevelScreenFromService", [](const Args& a, std::string& err) {
        bool v;
        if (!parseBool(a, v, err)) return false;
        isshowFullAdAtLevelScreenFromService(v);
        return true;
    });
    Simulator::registerHostFunction("FullAdClosedCallback", [](const Args& a, std::string& err) {
        bool v;
        if (!parseBool(a, v, err)) return false;
        FullAdClosedCallback(v);
        return true;
    });
    Simulator::registerHostFunction("setCaptions", [](const Args& a, std::string& err) {
        bool v;
        if (!parseBool(a, v, err)) return false;
        setCaptions(v);
        return true;
    });
    Simulator::registerHostFunction("setLanguage", [](const Args& a, std::string& err) {
        if (a.size() > 1) {
            err = "takes one language code (none: the host sent no text)";
            return false;
        }
        setLanguage(a.empty() ? std::nullopt : std::optional<std::string>(a[0]));
        return true;
    });
    Simulator::registerHostFunction("PauseView", [](const Args& a, std::string& err) {
        if (!none(a, err)) return false;
        PauseView();
        return true;
    });
    Simulator::registerHostFunction("ResumeView", [](const Args& a, std::string& err) {
        if (!none(a, err)) return false;
        ResumeView();
        return true;
    });
    auto twoLists = [](void (*fn)(const Args&, const Args&)) {
        return [fn](const Args& a, std::string& err) {
            if (a.size() != 2) {
                err = "expected two comma-separated lists (\"-\" for an empty one)";
                return false;
            }
            fn(list(a[0]), list(a[1]));
            return true;
        };
    };
    Simulator::registerHostFunction("getMoreAppImgPath", twoLists(getMoreAppImgPath));
    Simulator::registerHostFunction("getMoreAppBtnImgPath", twoLists(getMoreAppBtnImgPath));
    Simulator::registerHostFunction("getMoreAppExtras", [](const Args& a, std::string& err) {
        if (a.size() != 1) {
            err = "expected one comma-separated list of whole numbers (\"-\" for an empty one)";
            return false;
        }
        std::vector<int> figures;
        for (auto& s : list(a[0])) {
            char* end = nullptr;
            long v = std::strtol(s.c_str(), &end, 10);
            if (s.empty() || *end) {
                err = "\"" + s + "\" is not a whole number";
                return false;
            }
            figures.push_back(static_cast<int>(v));
        }
        getMoreAppExtras(figures);
        return true;
    });
    Simulator::registerHostFunction("ScaleMyView", [](const Args& a, std::string& err) {
        if (a.size() > 1) {
            err = "takes at most one argument (none: the host sent no text)";
            return false;
        }
        ScaleMyView(a.empty() ? std::nullopt : std::optional<std::string>(a[0]));
        return true;
    });
}

}  // namespace host
