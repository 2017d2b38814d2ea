#include "spine/JsonTree.h"

#include <nlohmann/json.hpp>

namespace vellum::skel {

JsonTree::Ref JsonTree::Ref::find(std::string_view name) const {
    if (!isObject()) return {};
    for (Ref member : *this)
        if (member.key() == name) return member;
    return {};
}

// Receives the tokens of nlohmann's parser and links them into the flat node list.
class TreeBuilder {
public:
    using json = nlohmann::json;
    explicit TreeBuilder(JsonTree& tree) : tree_(tree) {}

    bool null() { return add(JsonTree::Kind::Null); }
    bool boolean(bool v) { return add(JsonTree::Kind::Bool, v ? 1.0 : 0.0, true); }
    bool number_integer(json::number_integer_t v) { return add(JsonTree::Kind::Number, static_cast<double>(v), true); }
    bool number_unsigned(json::number_unsigned_t v) {
        return add(JsonTree::Kind::Number, static_cast<double>(v), true);
    }
    bool number_float(json::number_float_t v, const json::string_t&) { return add(JsonTree::Kind::Number, v, false); }
    bool string(json::string_t& s) {
        add(JsonTree::Kind::String);
        auto& n = tree_.nodes_.back();
        n.text = static_cast<uint32_t>(tree_.chars_.size());
        n.length = static_cast<uint32_t>(s.size());
        tree_.chars_ += s;
        return true;
    }
    bool binary(json::binary_t&) { return add(JsonTree::Kind::Null); }
    bool start_object(std::size_t) { return open(JsonTree::Kind::Object); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(JsonTree::Kind::Array); }
    bool end_array() { return close(); }
    bool key(json::string_t& s) {
        keyAt_ = static_cast<uint32_t>(tree_.chars_.size());
        keyLength_ = static_cast<uint32_t>(s.size());
        tree_.chars_ += s;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }
    const std::string& error() const { return error_; }

private:
    struct Open {
        uint32_t node, last;
    };

    bool add(JsonTree::Kind kind, double number = 0, bool integral = false) {
        auto index = static_cast<uint32_t>(tree_.nodes_.size());
        JsonTree::Node n;
        n.kind = kind;
        n.number = number;
        n.integral = integral;
        if (!stack_.empty()) {
            Open& parent = stack_.back();
            JsonTree::Node& p = tree_.nodes_[parent.node];
            if (p.kind == JsonTree::Kind::Object) {
                n.key = keyAt_;
                n.keyLength = keyLength_;
            }
            if (parent.last == JsonTree::kNone)
                p.first = index;
            else
                tree_.nodes_[parent.last].next = index;
            parent.last = index;
            ++p.count;
        }
        tree_.nodes_.push_back(n);
        return true;
    }
    bool open(JsonTree::Kind kind) {
        add(kind);
        stack_.push_back({static_cast<uint32_t>(tree_.nodes_.size() - 1), JsonTree::kNone});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    JsonTree& tree_;
    std::vector<Open> stack_;
    uint32_t keyAt_ = 0, keyLength_ = 0;
    std::string error_;
};

bool JsonTree::parse(std::string_view source, std::string& error) {
    nodes_.clear();
    chars_.clear();
    // Exports run to about one value per eight characters.
    nodes_.reserve(source.size() / 8 + 16);
    chars_.reserve(source.size() / 4);
    TreeBuilder builder(*this);
    bool ok = nlohmann::json::sax_parse(source.begin(), source.end(), &builder);
    if (!ok) {
        error = builder.error().empty() ? "malformed JSON" : builder.error();
        nodes_.clear();
        chars_.clear();
    }
    return ok;
}

}  // namespace vellum::skel
