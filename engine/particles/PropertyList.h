#pragma once
#include <map>
#include <optional>
#include <string>

namespace vellum {

// The top-level dictionary of a property-list XML document, flattened to its scalar entries
// (<real>, <integer>, <string>, <true/>, <false/>); nested arrays and dictionaries are skipped.
class PropertyList {
public:
    // nullopt with a reason when the text is not a property list with a dictionary.
    static std::optional<PropertyList> parse(const std::string& xml, std::string& why);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    size_t size() const { return values_.size(); }
    // The entry as a number: reals, integers, booleans (1/0) and strings that hold a number.
    std::optional<double> number(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;

private:
    std::map<std::string, std::string> values_;  // booleans are kept as "1" / "0"
};

}  // namespace vellum
