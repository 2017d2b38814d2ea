// Checks an event log against the expectations written in a script's comments:
//   #expect EV [field=value ...]   an event like this comes after the previous expectation's match
//   #never EV [field=value ...]    no event like this anywhere in the log
// Numbers compare as numbers, exactly as the log writes them (value=1 matches 1.0), anything else
// as text; a value may hold blanks when quoted: file="Other button.mp3".
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Expectation {
    bool never = false;
    int line = 0;
    std::string ev;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string text;
};

std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : s) {
        if (c == '"') {
            quoted = !quoted;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string asText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

bool matches(const nlohmann::json& r, const Expectation& e) {
    if (!r.contains("ev") || r["ev"] != e.ev) return false;
    for (auto& [k, v] : e.fields) {
        if (!r.contains(k)) return false;
        if (r[k].is_number()) {
            char* end = nullptr;
            double want = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end || r[k].get<double>() != want) return false;
        } else if (asText(r[k]) != v) {
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: script-check SCRIPT LOG\n";
        return 2;
    }
    std::ifstream script(argv[1]);
    std::vector<Expectation> expectations;
    int lineNo = 0;
    for (std::string line; std::getline(script, line);) {
        ++lineNo;
        auto at = line.find('#');
        if (at == std::string::npos) continue;
        auto t = tokens(line.substr(at + 1));
        if (t.size() < 2 || (t[0] != "expect" && t[0] != "never")) continue;
        Expectation e{t[0] == "never", lineNo, t[1], {}, line.substr(at)};
        for (size_t i = 2; i < t.size(); ++i) {
            auto eq = t[i].find('=');
            if (eq == std::string::npos) continue;
            e.fields.emplace_back(t[i].substr(0, eq), t[i].substr(eq + 1));
        }
        expectations.push_back(e);
    }
    std::ifstream logFile(argv[2]);
    std::vector<nlohmann::json> log;
    for (std::string line; std::getline(logFile, line);) {
        if (line.empty()) continue;
        try {
            log.push_back(nlohmann::json::parse(line));
        } catch (const std::exception& ex) {
            std::cerr << "log line " << log.size() + 1 << " is not JSON: " << ex.what() << "\n";
            return 1;
        }
    }
    int failures = 0;
    size_t cursor = 0;
    for (auto& e : expectations) {
        if (e.never) {
            for (auto& r : log)
                if (matches(r, e)) {
                    std::cerr << argv[1] << ":" << e.line << ": unexpected " << r.dump() << "\n";
                    ++failures;
                    break;
                }
            continue;
        }
        size_t i = cursor;
        while (i < log.size() && !matches(log[i], e)) ++i;
        if (i == log.size()) {
            std::cerr << argv[1] << ":" << e.line << ": not found after log line " << cursor << ": " << e.text << "\n";
            ++failures;
        } else {
            cursor = i + 1;
        }
    }
    std::cout << expectations.size() - failures << "/" << expectations.size() << " expectations met\n";
    return failures ? 1 : 0;
}
