/*
 * Parses JSON text into a tree of nodes in one flat vector, with keys and strings unescaped into
 * one shared character buffer. Nodes refer to each other and to their text by index, so both
 * buffers may grow while parsing. JsonParser::run() drives the work: value() reads a scalar whole
 * or opens a container, and the loop goes on with the innermost open one until none is left. The
 * first error stops everything, and parse() then leaves the tree empty.
 */
#include "spine/JsonTree.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vellum::skel {

// A linear search; with duplicate names the first match is returned. Looking in something other
// than an object gives an empty Ref, the same as a missing name.
JsonTree::Ref JsonTree::Ref::find(std::string_view name) const {
    if (!isObject()) return {};
    for (Ref member : *this)
        if (member.key() == name) return member;
    return {};
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes one code point as one to four bytes, six bits in each following byte: 0xE9 becomes C3 A9.
// Surrogates must have been paired up or refused by the caller.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at p (a byte >= 0x80), or 0.
size_t utf8Length(const unsigned char* p, const unsigned char* end) {
    size_t n;
    uint32_t min;
    // The lead bytes C0 and C1 could only start overlong forms, and those past F4 only values
    // beyond Unicode, so they are left out. min is the smallest value that needs n bytes.
    if (p[0] >= 0xC2 && p[0] <= 0xDF) n = 2, min = 0x80;
    else if (p[0] >= 0xE0 && p[0] <= 0xEF) n = 3, min = 0x800;
    else if (p[0] >= 0xF0 && p[0] <= 0xF4) n = 4, min = 0x10000;
    else return 0;
    if (static_cast<size_t>(end - p) < n) return 0;
    // Masks off the length bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    uint32_t cp = p[0] & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms such as E0 80 80, values past the last code point, and encoded
    // surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}
}  // namespace

// Reads JSON text straight into the flat node list: containers are kept on a stack of their
// own, so deep nesting costs memory, never the call stack.
class JsonParser {
public:
    JsonParser(JsonTree& tree, std::string_view source)
        : tree_(tree), begin_(source.data()), p_(source.data()), end_(source.data() + source.size()) {}

    // Each round either closes the innermost container or reads one more child of it. A child that
    // is itself a container goes on the stack and is finished before its parent continues.
    bool run() {
        space();
        if (!value()) return false;
        while (!stack_.empty()) {
            space();
            Open& top = stack_.back();
            const JsonTree::Node& n = tree_.nodes_[top.node];
            const bool object = n.kind == JsonTree::Kind::Object;
            const char close = object ? '}' : ']';
            if (p_ < end_ && *p_ == close) {
                ++p_;
                stack_.pop_back();
                continue;
            }
            // add() has counted the children so far, so a comma is required before each child but
            // the first. After a comma a closing bracket is no longer accepted, which rules out
            // trailing commas.
            if (n.count > 0) {
                if (p_ >= end_ || *p_ != ',') return fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
                ++p_;
                space();
            }
            if (object) {
                if (p_ >= end_ || *p_ != '"') return fail("expected a member name");
                ++p_;
                // The key is remembered here and picked up by add() when the value's node is made.
                // No other key can come between, since a container's node is added before its
                // members are read.
                keyAt_ = static_cast<uint32_t>(tree_.chars_.size());
                if (!string()) return false;
                keyLength_ = static_cast<uint32_t>(tree_.chars_.size()) - keyAt_;
                space();
                if (p_ >= end_ || *p_ != ':') return fail("expected ':'");
                ++p_;
                space();
            }
            if (!value()) return false;
        }
        space();
        if (p_ != end_) return fail("text after the end of the value");
        return true;
    }
    const std::string& error() const { return error_; }

private:
    // An unfinished container and its latest child, the one whose next link the following child
    // fills in; kNone while it is empty.
    struct Open {
        uint32_t node, last;
    };

    // Keeps the first message only. The offset is that of p_, so callers leave p_ where the
    // problem is. Returning false lets them pass the failure on in one statement.
    bool fail(const char* what) {
        if (error_.empty()) error_ = std::string(what) + " at offset " + std::to_string(p_ - begin_);
        return false;
    }

    void space() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }

    // Appends a node and links it as the last child of the innermost open container. The reference
    // holds only until the next add(), which may move the nodes.
    JsonTree::Node& add(JsonTree::Kind kind) {
        auto index = static_cast<uint32_t>(tree_.nodes_.size());
        JsonTree::Node& n = tree_.nodes_.emplace_back();
        n.kind = kind;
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
        return tree_.nodes_.back();
    }

    bool literal(const char* word, size_t length) {
        if (static_cast<size_t>(end_ - p_) < length || std::string_view(p_, length) != std::string_view(word, length))
            return fail("invalid literal");
        p_ += length;
        return true;
    }

    bool value() {
        if (p_ >= end_) return fail("unexpected end of input");
        switch (*p_) {
            case '{':
            case '[': {
                const bool object = *p_ == '{';
                ++p_;
                // Added before it is pushed; otherwise the container would be linked as a child of
                // itself.
                add(object ? JsonTree::Kind::Object : JsonTree::Kind::Array);
                stack_.push_back({static_cast<uint32_t>(tree_.nodes_.size() - 1), JsonTree::kNone});
                return true;
            }
            case '"': {
                ++p_;
                // The text's place is kept as an offset, because the buffer may move as it grows.
                auto at = static_cast<uint32_t>(tree_.chars_.size());
                if (!string()) return false;
                JsonTree::Node& n = add(JsonTree::Kind::String);
                n.text = at;
                n.length = static_cast<uint32_t>(tree_.chars_.size()) - at;
                return true;
            }
            case 't':
                if (!literal("true", 4)) return false;
                add(JsonTree::Kind::Bool).number = 1;
                tree_.nodes_.back().integral = true;
                return true;
            case 'f':
                if (!literal("false", 5)) return false;
                add(JsonTree::Kind::Bool).integral = true;
                return true;
            case 'n':
                if (!literal("null", 4)) return false;
                add(JsonTree::Kind::Null);
                return true;
            default:
                // Any other character lands here, so a stray one is reported as an invalid number.
                return number();
        }
    }

    // JSON's number grammar checked first; the digits are then converted in one go.
    bool number() {
        const char* start = p_;
        // q runs ahead while p_ stays at the start, so an error points to the beginning of the
        // number.
        const char* q = p_;
        if (q < end_ && *q == '-') ++q;
        if (q >= end_ || !isDigit(*q)) return fail("invalid number");
        // A leading zero stands alone. In 012 the number ends after the 0, and the digit that
        // follows is then refused by run().
        if (*q == '0')
            ++q;
        else
            while (q < end_ && isDigit(*q)) ++q;
        // Goes by the spelling, not the value: 1.0 and 1e2 are not integral.
        bool integral = true;
        if (q < end_ && *q == '.') {
            integral = false;
            ++q;
            if (q >= end_ || !isDigit(*q)) return fail("invalid number");
            while (q < end_ && isDigit(*q)) ++q;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            integral = false;
            ++q;
            if (q < end_ && (*q == '+' || *q == '-')) ++q;
            if (q >= end_ || !isDigit(*q)) return fail("invalid number");
            while (q < end_ && isDigit(*q)) ++q;
        }
        double v = 0;
        // Falls through to the full conversion for an exponent or more than 15 digits.
        if (fastDecimal(start, q, v)) {
            p_ = q;
            JsonTree::Node& n = add(JsonTree::Kind::Number);
            n.number = v;
            n.integral = integral;
            return true;
        }
#if __cpp_lib_to_chars >= 201611L
        auto [end, ec] = std::from_chars(start, q, v);
        if (ec == std::errc::result_out_of_range) {
            // Past a double's range: strtod's infinity or zero, which the reader then judges.
            v = std::strtod(std::string(start, q).c_str(), nullptr);
        } else if (ec != std::errc() || end != q) {
            return fail("invalid number");
        }
#else
        // A standard library without floating-point from_chars (the browser build's): the text is
        // a number checked above, which strtod reads to the same correctly rounded value.
        v = std::strtod(std::string(start, q).c_str(), nullptr);
#endif
        p_ = q;
        JsonTree::Node& n = add(JsonTree::Kind::Number);
        n.number = v;
        n.integral = integral;
        return true;
    }

    // Most numbers in an export have few digits and no exponent: digits as a whole number
    // (exact below 2^53) divided by an exact power of ten is then the correctly rounded value,
    // the same one a full conversion gives.
    static bool fastDecimal(const char* p, const char* end, double& out) {
        // Powers of ten up to 1e22 are exact in a double. With at most 15 digits the index stays
        // within the table.
        static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const bool negative = *p == '-';
        if (negative) ++p;
        uint64_t mantissa = 0;
        // fraction is -1 until the point is seen, then counts the digits after it. For -12.50 the
        // mantissa is 1250 and fraction 2, which gives 12.5 and then -12.5.
        int digits = 0, fraction = -1;
        for (; p < end; ++p) {
            if (*p == '.') {
                fraction = 0;
                continue;
            }
            if (!isDigit(*p)) return false;  // an exponent
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
            // Leading zeros count as digits too, so 0.000000000000001 with its 16 digits takes the
            // slow way.
            if (++digits > 15) return false;
            if (fraction >= 0) ++fraction;
        }
        double v = static_cast<double>(mantissa);
        if (fraction > 0) v /= kPowers[fraction];
        // The sign is applied last, to the double, so that -0 keeps its sign.
        out = negative ? -v : v;
        return true;
    }

    // The rest of a string after its opening quote, unescaped into the tree's characters.
    bool string() {
        std::string& out = tree_.chars_;
        for (;;) {
            // Plain ASCII is copied a run at a time; the loop stops only at a quote, a backslash,
            // a control character, a byte past ASCII or the end.
            const char* run = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, static_cast<size_t>(p_ - run));
            if (p_ >= end_) return fail("unterminated string");
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return fail("control character in a string");
            if (c >= 0x80) {
                size_t n = utf8Length(reinterpret_cast<const unsigned char*>(p_), reinterpret_cast<const unsigned char*>(end_));
                if (!n) return fail("invalid UTF-8 in a string");
                out.append(p_, n);
                p_ += n;
                continue;
            }
            // An escape.
            if (++p_ >= end_) return fail("unterminated string");
            // p_ is already past the escape letter here, which is where hex4() expects it.
            const char e = *p_++;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    // A code point past 0xFFFF is written as two escapes, a high and a low
                    // surrogate. Each is refused without the other.
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("lone surrogate in a string");
                        p_ += 2;
                        if (!hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return fail("lone surrogate in a string");
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return fail("lone surrogate in a string");
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return fail("invalid escape in a string");
            }
        }
    }

    // Reads exactly four hex digits and moves past them. cp must come in as 0, because the digits
    // are shifted into it.
    bool hex4(uint32_t& cp) {
        if (end_ - p_ < 4) return fail("short \\u escape");
        for (int i = 0; i < 4; ++i) {
            int h = hexValue(p_[i]);
            if (h < 0) return fail("invalid \\u escape");
            cp = cp * 16 + static_cast<uint32_t>(h);
        }
        p_ += 4;
        return true;
    }

    JsonTree& tree_;
    const char* begin_;
    const char* p_;
    const char* end_;
    std::vector<Open> stack_;
    uint32_t keyAt_ = 0, keyLength_ = 0;
    std::string error_;
};

// Replaces the earlier contents, so a Ref from a previous parse no longer fits the tree. error is
// written only on failure.
bool JsonTree::parse(std::string_view source, std::string& error) {
    nodes_.clear();
    chars_.clear();
    // Exports run to about one value per eight characters.
    nodes_.reserve(source.size() / 8 + 16);
    chars_.reserve(source.size() / 4);
    JsonParser parser(*this, source);
    bool ok = parser.run();
    if (!ok) {
        error = parser.error();
        nodes_.clear();
        chars_.clear();
    }
    return ok;
}

}  // namespace vellum::skel
