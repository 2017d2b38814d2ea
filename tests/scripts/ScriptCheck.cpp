// Checks an event log against the expectations written in a script's comments:
//   #expect EV [field=value ...]   an event like this comes after the previous expectation's match
//   #never EV [field=value ...]    no event like this anywhere in the log
// node.FIELD=VALUE fields of a tree line must all hold for one of its nodes; naming a node field
// again starts a second node: node.image=a.png node.x=1 node.image=b.png node.x=2.
// Numbers compare as numbers, anything else as text; a value may hold blanks when quoted:
// file="Other button.mp3". field<value and field>value compare numbers.
#include <algorithm>
#include <cmath>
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
    // (name, comparison and value): "=3", "<151", ">0.5"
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

bool fieldMatches(const nlohmann::json& r, const std::string& k, const std::string& test) {
    if (!r.contains(k)) return false;
    char op = test[0];
    std::string v = test.substr(1);
    if (r[k].is_number()) {
        char* end = nullptr;
        double want = std::strtod(v.c_str(), &end);
        if (end == v.c_str() || *end) return false;
        double got = r[k].get<double>();
        if (op == '<') return got < want;
        if (op == '>') return got > want;
        return std::fabs(got - want) <= 1e-4;
    }
    return op == '=' && asText(r[k]) == v;
}

const std::string kNodePrefix = "node.";

using Fields = std::vector<std::pair<std::string, std::string>>;

bool nodeMatches(const nlohmann::json& nodes, const Fields& group) {
    for (auto& node : nodes) {
        bool all = true;
        for (auto& [k, v] : group) all = all && fieldMatches(node, k, v);
        if (all) return true;
    }
    return false;
}

bool matches(const nlohmann::json& r, const Expectation& e) {
    if (!r.contains("ev") || r["ev"] != e.ev) return false;
    // node.FIELD=VALUE fields come in groups, each held by one node of a tree line; a field named
    // again starts the next group.
    std::vector<Fields> groups;
    for (auto& [k, v] : e.fields) {
        if (k.rfind(kNodePrefix, 0) != 0) {
            if (!fieldMatches(r, k, v)) return false;
            continue;
        }
        std::string name = k.substr(kNodePrefix.size());
        bool repeated = !groups.empty() && std::any_of(groups.back().begin(), groups.back().end(),
                                                       [&](const auto& f) { return f.first == name; });
        if (groups.empty() || repeated) groups.emplace_back();
        groups.back().emplace_back(name, v);
    }
    if (groups.empty()) return true;
    if (!r.contains("nodes") || !r["nodes"].is_array()) return false;
    return std::all_of(groups.begin(), groups.end(), [&](const Fields& g) { return nodeMatches(r["nodes"], g); });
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
            auto op = t[i].find_first_of("=<>");
            if (op == std::string::npos) continue;
            e.fields.emplace_back(t[i].substr(0, op), t[i].substr(op));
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
