/*
 * Flattens a property list into a map from key to text; parse() stores the values as strings, and
 * number() converts them when asked, so a malformed number shows up there and not as a parse
 * failure.
 */
#include "particles/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace vellum {

namespace {
bool isScalar(const char* tag) {
    static const char* const kScalars[] = {"real", "integer", "string"};
    for (const char* s : kScalars)
        if (std::strcmp(tag, s) == 0) return true;
    return false;
}
}  // namespace

std::optional<PropertyList> PropertyList::parse(const std::string& xml, std::string& why) {
    pugi::xml_document doc;
    // The default flags drop the whitespace between elements, which lets next_sibling() below go
    // straight from a key to its value; the extra flag keeps a string made of spaces alone.
    auto parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        why = std::string("not valid XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        why = "no property-list dictionary";
        return std::nullopt;
    }
    PropertyList list;
    // A dictionary is a run of <key> elements, each followed by its value element.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // A key directly followed by another key stores nothing, and the second still gets its own
        // value. Of repeated scalar keys the last wins.
        pugi::xml_node value = key.next_sibling();
        if (!value) break;
        const char* tag = value.name();
        if (isScalar(tag))
            list.values_[key.text().get()] = value.text().get();
        else if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0)
            list.values_[key.text().get()] = tag[0] == 't' ? "1" : "0";
    }
    return list;
}

std::optional<double> PropertyList::number(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const char* s = it->second.c_str();
    char* end = nullptr;
    // strtod sets errno but does not clear it, so an old ERANGE would reject a good number.
    errno = 0;
    double v = std::strtod(s, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    // The whole text must be used: "12 " gives 12, while "12px", "1e999" and "nan" give nullopt.
    if (end == s || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::string> PropertyList::text(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace vellum
