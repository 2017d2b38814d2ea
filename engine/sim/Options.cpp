/*
 * Turns the program's argument list into an Options value and builds the usage text. The parser
 * walks the arguments once from left to right; each branch stores one value or stops at once with
 * a message. Rules about which options go together are checked only after the walk, so the order
 * on the command line does not matter to them. After a failure `out` keeps what was stored before
 * the bad argument. The names a program adds arrive as two sets, which the parser and the usage
 * text both read.
 */
#include "sim/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "sim/Script.h"

namespace vellum {

namespace {
// strtoll reports overflow through errno and trailing text through `end`, so "12x" and a number of
// thirty digits both fail. `out` is written only on success. A minus sign is accepted, so the
// callers check the range themselves.
bool parseNumber(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end) return false;
    out = v;
    return true;
}
// strtod also reads "inf" and "nan", which the isfinite test refuses.
bool parseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno || *end || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}
}  // namespace

bool Options::parse(int argc, const char* const* argv, Options& out, std::string& error,
                    const std::set<std::string>& extraOptions, const std::set<std::string>& extraFlags) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. Whatever follows is taken, even a word with dashes: `--log --stats` stores
        // "--stats" as the log.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--render") {
            out.render = true;
        } else if (arg == "--stats") {
            out.stats = true;
        } else if (arg == "--assets") {
            if (!value(out.assets)) return false;
        } else if (arg == "--store") {
            if (!value(out.store)) return false;
            // Either would leave the store somewhere nobody meant: the user's own, or a folder.
            if (out.store.empty()) {
                error = "--store needs a file name, not an empty one";
                return false;
            }
            // back() needs a non-empty string, which the check above has ensured.
            if (out.store.back() == '/') {
                error = "--store " + out.store + " names a folder; name the settings file in it, as in --store " +
                        out.store + "settings.xml";
                return false;
            }
        } else if (arg == "--script") {
            if (!value(out.script)) return false;
        } else if (arg == "--log") {
            if (!value(out.log)) return false;
        } else if (arg == "--record") {
            if (!value(out.record)) return false;
        } else if (arg == "--seed") {
            long long n = 0;
            if (!value(v)) return false;
            // The range is tested on the wide type: 4294967296 is refused here, where the cast
            // below would turn it into 0.
            if (!parseNumber(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
                return false;
            }
            out.seed = static_cast<uint32_t>(n);
        } else if (arg == "--frames") {
            long long n = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return false;
            }
            if (n > Script::kMaxFrame) {  // as a recording's frames are bounded
                error = "--frames " + v + " lies beyond a day of frames (at most " + std::to_string(Script::kMaxFrame) + ")";
                return false;
            }
            out.frames = n;
        } else if (arg == "--monkey") {
            long long n = 0;
            if (!value(v)) return false;
            // A long may be narrower than a long long; where it has 32 bits, 3000000000 is refused
            // instead of being cut.
            if (!parseNumber(v, n) || n < 1 || n > std::numeric_limits<long>::max()) {
                error = "--monkey needs a number of inputs of at least 1, not \"" + v + "\"";
                return false;
            }
            out.monkey = n;
        } else if (arg == "--monkey-script") {
            if (!value(out.monkeyScript)) return false;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            auto colon = v.find(':');
            double t = 0;
            // The first colon divides the value, so the path may hold more of them: "1.5:a:b.png"
            // gives 1.5 and "a:b.png". "2:" fails because nothing follows the colon, and ":a.png"
            // because parseSeconds refuses an empty string.
            if (colon == std::string::npos || !parseSeconds(v.substr(0, colon), t) || colon + 1 >= v.size()) {
                error = "--screenshot needs SECONDS:PATH, not \"" + v + "\"";
                return false;
            }
            out.screenshots.emplace_back(t, v.substr(colon + 1));
        } else if (arg.rfind("--", 0) == 0 && extraOptions.count(arg.substr(2))) {
            // Reached only when no built-in name matched, so a built-in option wins over an added
            // one of the same name. The key is stored without its dashes, and a repeated option
            // keeps its last value.
            if (!value(v)) return false;
            out.extra[arg.substr(2)] = v;
        } else if (arg.rfind("--", 0) == 0 && extraFlags.count(arg.substr(2))) {
            out.flags.insert(arg.substr(2));
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // `frames` is an optional, so this asks whether it was given: `--frames 0` is refused here
    // too.
    if (out.monkey && (!out.headless || !out.script.empty() || out.frames)) {
        error = "--monkey goes with --headless, and without --script or --frames";
        return false;
    }
    if (!out.monkeyScript.empty() && !out.monkey) {
        error = "--monkey-script goes with --monkey";
        return false;
    }
    if (out.render && !out.headless) {
        error = "--render goes with --headless (a window always draws)";
        return false;
    }
    return true;
}

std::string Options::usage(const std::string& program, const std::set<std::string>& extraOptions,
                           const std::set<std::string>& extraFlags) {
    std::string u = "usage: " + program +
                    " [--assets DIR] [--store FILE] [--seed N]\n"
                    "       [--headless [--render]] [--script FILE] [--log FILE|-] [--frames N]\n"
                    "       [--screenshot T:PATH]... [--record FILE] [--monkey N [--monkey-script FILE]] [--stats]";
    for (auto& o : extraOptions) u += " [--" + o + " VALUE]";
    for (auto& f : extraFlags) u += " [--" + f + "]";
    return u + "\n";
}

}  // namespace vellum
