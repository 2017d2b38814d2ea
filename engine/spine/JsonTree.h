#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::skel {

// A read-only JSON document held in two flat arrays (values and characters), for loading large
// exports quickly: a general tree with a node and a map per value costs several times more to
// build and free. Objects keep their members in file order; lookups scan them, which suits
// the handful of keys a skeleton object has.
class JsonTree {
public:
    enum class Kind : uint8_t { Missing, Null, Bool, Number, String, Array, Object };

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct Node {
        Kind kind = Kind::Null;
        bool integral = false;
        uint32_t first = kNone, next = kNone, count = 0;
        uint32_t key = 0, keyLength = 0;  // in chars_
        uint32_t text = 0, length = 0;    // strings, in chars_
        double number = 0;
    };

public:
    // A value in the tree, or Missing for a key that is not there (which reads as null).
    class Ref {
    public:
        Ref() = default;
        Kind kind() const { return tree_ ? tree_->nodes_[index_].kind : Kind::Missing; }
        bool isMissingOrNull() const { return kind() == Kind::Missing || kind() == Kind::Null; }
        bool isBool() const { return kind() == Kind::Bool; }
        bool isNumber() const { return kind() == Kind::Number; }
        bool isString() const { return kind() == Kind::String; }
        bool isArray() const { return kind() == Kind::Array; }
        bool isObject() const { return kind() == Kind::Object; }
        // A whole number written without a fraction or exponent.
        bool isInteger() const { return isNumber() && node().integral; }

        double number() const { return isNumber() ? node().number : 0.0; }
        bool boolean() const { return isBool() && node().number != 0; }
        std::string_view string() const {
            return isString() ? tree_->text(node().text, node().length) : std::string_view();
        }
        // The member name of a value inside an object.
        std::string_view key() const { return tree_ ? tree_->text(node().key, node().keyLength) : std::string_view(); }

        size_t size() const { return isArray() || isObject() ? node().count : 0; }
        bool empty() const { return size() == 0; }
        Ref find(std::string_view name) const;
        bool contains(std::string_view name) const { return find(name).kind() != Kind::Missing; }

        class Iterator {
        public:
            Ref operator*() const { return {tree_, index_}; }
            Iterator& operator++() {
                index_ = tree_->nodes_[index_].next;
                return *this;
            }
            bool operator!=(const Iterator& o) const { return index_ != o.index_; }

        private:
            friend class Ref;
            Iterator(const JsonTree* t, uint32_t i) : tree_(t), index_(i) {}
            const JsonTree* tree_;
            uint32_t index_;
        };
        // Elements of an array or members of an object; nothing for other values.
        Iterator begin() const { return {tree_, size() ? node().first : kNone}; }
        Iterator end() const { return {tree_, kNone}; }

    private:
        friend class JsonTree;
        Ref(const JsonTree* t, uint32_t i) : tree_(t), index_(i) {}
        const Node& node() const { return tree_->nodes_[index_]; }
        const JsonTree* tree_ = nullptr;
        uint32_t index_ = 0;
    };

    // False, with the place and nature of the fault in `error`, for text that is not JSON.
    bool parse(std::string_view source, std::string& error);
    Ref root() const { return nodes_.empty() ? Ref() : Ref(this, 0); }

private:
    std::string_view text(uint32_t at, uint32_t length) const { return std::string_view(chars_).substr(at, length); }
    friend class JsonParser;

    std::vector<Node> nodes_;
    std::string chars_;
};

}  // namespace vellum::skel
