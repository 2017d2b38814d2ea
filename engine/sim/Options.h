#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vellum {

// The program's command line: see docs/command-line.md.
struct Options {
    std::string assets;                // --assets DIR
    std::string store;                 // --store FILE
    std::optional<uint32_t> seed;      // --seed N
    bool headless = false;             // --headless
    bool render = false;               // --render (with --headless: draw off-screen)
    bool stats = false;                // --stats: the frames' draw figures after the summary
    std::string script;                // --script FILE
    std::string log;                   // --log FILE|-
    std::string record;                // --record FILE: the run's input, written as a script
    std::optional<long> frames;        // --frames N
    std::vector<std::pair<double, std::string>> screenshots;  // --screenshot T:PATH
    std::optional<long> monkey;        // --monkey N: N random inputs instead of a script
    std::string monkeyScript;          // --monkey-script FILE: the storm written as a script
    std::map<std::string, std::string> extra;                 // options the program adds (e.g. --privacy-url)
    std::set<std::string> flags;                              // the program's own switches (e.g. --captions)

    // Parses argv; false with a message on a bad or unknown option. `extraOptions` names the
    // program's own options that take a value, `extraFlags` those that take none (without the
    // leading dashes).
    static bool parse(int argc, const char* const* argv, Options& out, std::string& error,
                      const std::set<std::string>& extraOptions = {}, const std::set<std::string>& extraFlags = {});
    static std::string usage(const std::string& program, const std::set<std::string>& extraOptions = {},
                             const std::set<std::string>& extraFlags = {});
};

}  // namespace vellum
