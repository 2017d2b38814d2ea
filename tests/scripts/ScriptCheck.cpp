// Checks an event log against the expectations written in a script's comments:
//   #expect EV [field=value ...]   an event like this comes after the previous expectation's match
//   #never EV [field=value ...]    no event like this anywhere in the log
// node.FIELD=VALUE fields of a tree line must all hold for one of its nodes; naming a node field
// again starts a second node: node.image=a.png node.x=1 node.image=b.png node.x=2.
// EV `node` stands for one node of a tree dump: `#expect node type=DrawNode tag=1000`.
// Numbers compare as numbers, exactly as the log writes them (value=1 matches 1.0), anything else
// as text; a value may hold blanks when quoted:
// file="Other button.mp3". `field<value` and `field>value` compare numbers.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Field {
    std::string key;
    char op;  // '=', '<' or '>'
    std::string value;
};
using Fields = std::vector<Field>;

struct Expectation {
    bool never = false;
    int line = 0;
    std::string ev;
    Fields fields;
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

bool holds(const nlohmann::json& r, const Field& f) {
    if (!r.is_object() || !r.contains(f.key)) return false;
    const auto& got = r[f.key];
    if (got.is_number()) {
        char* end = nullptr;
        double want = std::strtod(f.value.c_str(), &end);
        if (end == f.value.c_str() || *end) return false;
        double g = got.get<double>();
        if (f.op == '<') return g < want;
        if (f.op == '>') return g > want;
        return g == want;
    }
    return f.op == '=' && asText(got) == f.value;
}

bool allHold(const nlohmann::json& r, const Fields& fields) {
    return std::all_of(fields.begin(), fields.end(), [&](const Field& f) { return holds(r, f); });
}

bool someNodeHolds(const nlohmann::json& r, const Fields& group) {
    if (!r.contains("nodes") || !r["nodes"].is_array()) return false;
    return std::any_of(r["nodes"].begin(), r["nodes"].end(), [&](const nlohmann::json& n) { return allHold(n, group); });
}

const std::string kNodePrefix = "node.";

bool matches(const nlohmann::json& r, const Expectation& e) {
    if (!r.contains("ev")) return false;
    if (e.ev == "node") return r["ev"] == "tree" && someNodeHolds(r, e.fields);
    if (r["ev"] != e.ev) return false;
    // node.FIELD fields come in groups, each held by one node of a tree line; a field named
    // again starts the next group.
    std::vector<Fields> groups;
    for (auto& f : e.fields) {
        if (f.key.rfind(kNodePrefix, 0) != 0) {
            if (!holds(r, f)) return false;
            continue;
        }
        Field inner{f.key.substr(kNodePrefix.size()), f.op, f.value};
        bool repeated = !groups.empty() && std::any_of(groups.back().begin(), groups.back().end(),
                                                       [&](const Field& g) { return g.key == inner.key; });
        if (groups.empty() || repeated) groups.emplace_back();
        groups.back().push_back(inner);
    }
    return std::all_of(groups.begin(), groups.end(), [&](const Fields& g) { return someNodeHolds(r, g); });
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
            e.fields.push_back({t[i].substr(0, op), t[i][op], t[i].substr(op + 1)});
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
