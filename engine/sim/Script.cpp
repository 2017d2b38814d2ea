/*
 * Reads a text of input commands into a Script, and supplies the words and header comments that
 * recordings use. Parsing first looks for a seed at the very start; finding one marks the text as
 * a recording, which turns on two more rules: a last line without its end is dropped, and the
 * comment naming switches is read. Each line then loses its comment and outer blanks, gives up an
 * optional `at FRAME` prefix, and goes to the branch for its verb. The first bad line ends the
 * parse with its number and reason, and no commands are returned.
 */
#include "sim/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

namespace vellum {

namespace {

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The carriage return is in the set so that lines ending in CR LF read like the others.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The whole word must be a number: "12px" fails at `end`, "nan" at isfinite. `out` may be written
// even on failure, so callers look at the result first.
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return !errno && !*end && std::isfinite(out);
}

// The value stays a double, so "1e3" passes as 1000; the caller must bound it before casting to an
// int.
bool wholeNumber(const std::string& s, double& out) { return number(s, out) && out == std::floor(out) && out >= 0; }

bool seconds(const std::string& s, double& out) { return number(s, out) && out >= 0 && out <= Script::kMaxSeconds; }

const std::string kMaxSecondsText = std::to_string(static_cast<long>(Script::kMaxSeconds));

// Parses numbers starting at w[first]; false with what is wrong with the first bad word. A value
// beyond what a float holds would become infinite.
bool points(const std::vector<std::string>& w, size_t first, size_t count, std::vector<double>& out,
            std::string& why) {
    // The caller must have checked that w holds first + count words; the index is not tested here.
    for (size_t i = first; i < first + count; ++i) {
        double v;
        if (!number(w[i], v)) {
            why = "\"" + w[i] + "\" is not a number";
            return false;
        }
        if (std::fabs(v) > std::numeric_limits<float>::max()) {
            why = "\"" + w[i] + "\" is beyond the range of a coordinate";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

const std::map<std::string, TouchPhase> kTouchWords = {
    {"down", TouchPhase::Began}, {"move", TouchPhase::Moved}, {"up", TouchPhase::Ended},
    {"cancel", TouchPhase::Cancelled}};

// An `at` frame: false with what is wrong with it (nothing said when it is no number at all).
bool frameNumber(const std::string& s, long& out, std::string& why) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // `why` stays empty here, which makes parse give its general message on how an `at` line
    // looks.
    if (s.empty() || *end) return false;
    // The sign is tested before errno, so a huge negative number, which strtol clamps, is still
    // called negative rather than too large.
    if (v < 0) {
        why = "the frame " + s + " is negative";
        return false;
    }
    if (errno || v > Script::kMaxFrame) {
        why = "the frame " + s + " lies beyond a day of frames (at most " + std::to_string(Script::kMaxFrame) + ")";
        return false;
    }
    out = v;
    return true;
}

// What an `at` line may carry: input, which the game gets without a frame passing, and dumps and
// screenshots, so a replay logs the same lines.
bool takesNoFrame(ScriptCommand::Kind k) {
    using K = ScriptCommand::Kind;
    return k == K::Touches || k == K::Key || k == K::Background || k == K::Foreground || k == K::Host ||
           k == K::Dump || k == K::Screenshot;
}

}  // namespace

// The pointer leads into a key of the constant map kTouchWords, so it stays valid while the
// program runs.
const char* touchWord(TouchPhase phase) {
    for (const auto& [word, p] : kTouchWords)
        if (p == phase) return word.c_str();
    return "?";
}

namespace {
// seedComment() writes this text and recordedSeed() looks for it, so a change to it makes earlier
// recordings read as plain scripts, without their seed.
constexpr const char* kSeedComment = "# plumwick recording seed=";
constexpr const char* kSwitchesComment = "# plumwick recording with";

// The seed of a recording's first line; false with what is wrong when that line names no seed.
bool recordedSeed(const std::string& text, std::optional<uint32_t>& seed, std::string& why) {
    // A text without this start is an ordinary script, not an error: the seed just stays unset.
    if (text.rfind(kSeedComment, 0) != 0) return true;
    // With no line end, find_first_of gives npos; less the prefix length that is still larger than
    // the text, so substr takes all the rest.
    std::string digits = text.substr(std::strlen(kSeedComment), text.find_first_of("\r\n") - std::strlen(kSeedComment));
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(digits.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps the value, so "-1" is refused by its first
    // character.
    if (digits.empty() || *end || digits[0] == '-') {
        why = "seed=" + digits + " is not a seed";
        return false;
    }
    if (errno || v > 0xFFFFFFFFULL) {
        why = "seed=" + digits + " is too large for a seed (at most 4294967295)";
        return false;
    }
    seed = static_cast<uint32_t>(v);
    return true;
}
}  // namespace

bool Script::readFile(const std::string& path, std::string& text, std::string& why) {
    // Empties `text`, so the caller is not left with part of a file, and returns false so that an
    // exit can be written as `return tooLarge()`. The shift by 20 turns bytes into megabytes.
    auto tooLarge = [&] {
        why = "larger than " + std::to_string(kMaxBytes >> 20) + " MB, more than a script may be";
        text.clear();
        return false;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Opening a folder for reading succeeds, so it is told apart here to give a clear reason. If
    // fstat itself fails, the loop below still keeps the limit.
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            why = "it is a folder";
            return false;
        }
        // A file says its size: refused before a byte of it is held.
        if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kMaxBytes) {
            ::close(fd);
            return tooLarge();
        }
    }
    text.clear();
    std::vector<char> buf(size_t{1} << 20);
    for (;;) {  // a device or a pipe says no size: it stops at the limit
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("read error (") + std::strerror(errno) + ")";
            ::close(fd);
            text.clear();
            return false;
        }
        if (n == 0) break;
        text.append(buf.data(), static_cast<size_t>(n));
        // Tested after each read, so the text passes the limit by at most one block of 1 MB.
        if (text.size() > kMaxBytes) {
            ::close(fd);
            return tooLarge();
        }
    }
    ::close(fd);
    return true;
}

// The set is sorted, so the same switches give the same line. parse() reads the names back and
// takes off the dashes.
std::string Script::switchesComment(const std::set<std::string>& switches) {
    std::string line = kSwitchesComment;
    for (const auto& s : switches) line += " --" + s;
    return line;
}

std::string Script::seedComment(uint32_t seed) { return kSeedComment + std::to_string(seed); }

const char* keyWord(KeyCode code) { return code == KeyCode::Back ? "back" : "?"; }

// Commands come back in the order of the text, each with its line number. A text that is empty or
// holds only comments gives a Script without commands, not an error.
std::optional<Script> Script::parse(const std::string& text, const std::set<std::string>& hostFunctions,
                                    std::string& error) {
    Script script;
    // A byte-order mark that some editors put at the start of a UTF-8 file is no command.
    const std::string_view bom = "\xEF\xBB\xBF";
    // The mark has to go before recordedSeed() looks, since that expects its prefix at position 0.
    const std::string body = text.compare(0, bom.size(), bom) == 0 ? text.substr(bom.size()) : text;
    std::string seedWhy;
    if (!recordedSeed(body, script.seed, seedWhy)) {
        error = "line 1: " + seedWhy;
        return std::nullopt;
    }
    // A recording ends every line as it writes it: one whose last line has no end was cut there
    // (a full disk, a kill), and that line may be cut anywhere, even inside a number.
    size_t end = body.size();
    int lines = static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    if (script.seed && !body.empty() && body.back() != '\n') {
        // Without a single line end, rfind gives npos, and adding 1 wraps to 0: nothing is left to
        // replay.
        end = body.rfind('\n') + 1;
        script.note = "line " + std::to_string(lines + 1) + " of the recording is cut short; it replays up to line " +
                      std::to_string(lines);
    }
    std::istringstream in(body.substr(0, end));
    std::string raw;
    int lineNo = 0;
    // Holds lineNo by reference, so the message names the line being read.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Looked for in `raw`, because the next step cuts off everything from the '#'. Names from
        // several such lines are gathered.
        if (script.seed && raw.rfind(kSwitchesComment, 0) == 0) {
            std::istringstream names(raw.substr(std::strlen(kSwitchesComment)));
            for (std::string n; names >> n;)
                if (n.rfind("--", 0) == 0 && n.size() > 2) script.switches.insert(n.substr(2));
        }
        // The first '#' ends the line wherever it stands, so no argument or file name can hold
        // one. Without a '#', find gives npos and the whole line is kept.
        std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        auto w = words(line);
        if (w.empty()) continue;  // only blanks that trim() keeps, such as a vertical tab
        // -1 means that the line has no `at`; 0 is a valid frame.
        long atFrame = -1;
        if (w[0] == "at") {
            std::string why;
            if (w.size() < 2 || !frameNumber(w[1], atFrame, why))
                return fail(why.empty() ? "at needs a frame count and an input line, as in: at 120 down 0 512 384"
                                        : "at: " + why);
            if (w.size() == 2) {  // a bare `at FRAME`: idle frames up to FRAME
                ScriptCommand idle;
                idle.line = lineNo;
                idle.atFrame = atFrame;
                script.commands.push_back(std::move(idle));
                continue;
            }
            // `line` is shortened along with `w`, since the touch and screenshot branches read it.
            // The search starts behind the word `at`: in "at 120 down 0 512 384" it finds "120" at
            // 3 and leaves "down 0 512 384".
            line = trim(line.substr(line.find(w[1], 2) + w[1].size()));
            w.erase(w.begin(), w.begin() + 2);
        }
        // A reference into w, so w must not be changed from here on.
        const std::string& verb = w[0];
        ScriptCommand c;
        c.line = lineNo;
        std::vector<double> v;
        std::string bad;
        // n counts the words after the verb. The branches that use it call it before they index w,
        // which keeps those indexes in range.
        auto expect = [&](size_t n) { return w.size() == n + 1; };

        if (verb == "wait") {
            if (!expect(1) || !seconds(w[1], c.seconds))
                return fail("wait needs a number of seconds from 0 to " + kMaxSecondsText + ", as in: wait 1.5");
            c.kind = ScriptCommand::Kind::Wait;
        } else if (verb == "tap") {
            if (!expect(2)) return fail("tap needs X Y");
            if (!points(w, 1, 2, v, bad)) return fail("tap: " + bad);
            c.kind = ScriptCommand::Kind::Tap;
            c.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        } else if (verb == "drag") {
            if (!expect(5)) return fail("drag needs X1 Y1 X2 Y2 SECONDS");
            // The duration is read together with the four coordinates and ends up in v[4], so its
            // own range is checked afterwards.
            if (!points(w, 1, 5, v, bad)) return fail("drag: " + bad);
            if (v[4] < 0 || v[4] > kMaxSeconds)
                return fail("drag: the duration must be from 0 to " + kMaxSecondsText + " seconds");
            c.kind = ScriptCommand::Kind::Drag;
            c.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
            c.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
            c.seconds = v[4];
        } else if (kTouchWords.count(verb)) {
            c.kind = ScriptCommand::Kind::Touches;
            // One line may hold several touches parted by semicolons, and they stay one command:
            // "down 0 100 100; down 1 200 200" gives two entries in c.touches. Blank parts are
            // skipped.
            std::istringstream parts(line);
            for (std::string part; std::getline(parts, part, ';');) {
                auto pw = words(part);
                if (pw.empty()) continue;
                auto phase = kTouchWords.find(pw[0]);
                if (phase == kTouchWords.end() || pw.size() != 4)
                    return fail("expected down|move|up|cancel ID X Y, got \"" + trim(part) + "\"");
                double id;
                if (!wholeNumber(pw[1], id)) return fail("touch id \"" + pw[1] + "\" is not a whole number");
                // Must come before the cast to int below, as converting a double beyond the range
                // of int is undefined.
                if (id > kMaxTouchId)
                    return fail("touch id " + pw[1] + " is too large (at most " + std::to_string(kMaxTouchId) + ")");
                std::vector<double> xy;
                if (!points(pw, 2, 2, xy, bad)) return fail(bad);
                c.touches.push_back({phase->second, static_cast<int>(id), {static_cast<float>(xy[0]), static_cast<float>(xy[1])}});
            }
        } else if (verb == "key") {
            if ((!expect(1) && !expect(2)) || w[1] != "back") return fail("key takes one key name: back");
            if (expect(2) && w[2] != "down" && w[2] != "up") return fail("key back takes down or up, or neither");
            c.kind = ScriptCommand::Kind::Key;
            c.name = w[1];
            // 1 is a press and -1 a release; a bare `key back` leaves the field as it was created.
            if (expect(2)) c.keyPress = w[2] == "down" ? 1 : -1;
        } else if (verb == "background" || verb == "foreground") {
            if (!expect(0)) return fail(verb + " takes no arguments");
            c.kind = verb == "background" ? ScriptCommand::Kind::Background : ScriptCommand::Kind::Foreground;
        } else if (verb == "host") {
            if (w.size() < 2) return fail("host needs a function name");
            if (!hostFunctions.count(w[1])) return fail("unknown host function \"" + w[1] + "\"");
            c.kind = ScriptCommand::Kind::Host;
            c.name = w[1];
            // The arguments are split at blanks and not checked here: "host NAME a b" gives "a"
            // and "b", and a name alone gives an empty list.
            c.args.assign(w.begin() + 2, w.end());
        } else if (verb == "dump") {
            if (!expect(0)) return fail("dump takes no arguments");
            c.kind = ScriptCommand::Kind::Dump;
        } else if (verb == "screenshot") {
            // Taken from the line instead of from w, so a name with spaces stays whole:
            // "screenshot my shot.png" gives "my shot.png".
            std::string path = trim(line.substr(verb.size()));
            if (path.empty()) return fail("screenshot needs a file name");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.name = path;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        if (atFrame >= 0) {
            // Comes after the verb's own checks, so a malformed line reports its own mistake
            // first; `at 5 wait 1` is well formed as a wait and fails only here.
            if (!takesNoFrame(c.kind)) return fail("at takes a touch, key, background, foreground, host, dump or screenshot line");
            c.atFrame = atFrame;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace vellum
