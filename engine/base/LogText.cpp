#include "base/LogText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace vellum {

namespace printf_digits {

namespace {
struct Digits {
    bool negative = false;
    std::string digits;  // significant digits, no trailing zeros
    int exponent = 0;    // the value is d.ddd x 10^exponent
};

template <typename T>
T readBack(const std::string& text) {
    if constexpr (std::is_same_v<T, float>) return std::strtof(text.c_str(), nullptr);
    else return std::strtod(text.c_str(), nullptr);
}

std::string scientific(const Digits& d) {
    return (d.negative ? "-" : "") + d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
}

// The digits one unit up or down in the last place (999 + 1 = 1000 moves the exponent).
Digits neighbour(Digits d, int by) {
    std::string& s = d.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (by > 0) {
        for (; i >= 0 && s[static_cast<size_t>(i)] == '9'; --i) s[static_cast<size_t>(i)] = '0';
        if (i < 0) s.insert(s.begin(), '1'), s.pop_back(), ++d.exponent;
        else ++s[static_cast<size_t>(i)];
    } else {
        for (; i >= 0 && s[static_cast<size_t>(i)] == '0'; --i) s[static_cast<size_t>(i)] = '9';
        if (i >= 0) --s[static_cast<size_t>(i)];
        if (s.size() > 1 && s[0] == '0') s.erase(s.begin()), s.push_back('9'), --d.exponent;
    }
    return d;
}

// The fewest significant digits that read back as v and, among those, the nearest to it: the
// correctly rounded ones, or where the gap below v is narrower than above (at a power of two) one
// of their neighbours.
template <typename T>
Digits shortestDigits(T v, int maxDigits) {
    char text[48];
    Digits d;
    for (int p = 1;; ++p) {
        std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(v));
        d = Digits();
        const char* c = text;
        if (*c == '-') d.negative = true, ++c;
        for (; *c && *c != 'e'; ++c)
            if (*c != '.') d.digits += *c;
        d.exponent = *c == 'e' ? std::atoi(c + 1) : 0;
        if (readBack<T>(text) == v || p >= maxDigits) break;
        const Digits up = neighbour(d, 1), down = neighbour(d, -1);
        const bool upFits = readBack<T>(scientific(up)) == v, downFits = readBack<T>(scientific(down)) == v;
        if (upFits || downFits) {
            auto distance = [v](const Digits& x) { return std::fabs(std::strtold(scientific(x).c_str(), nullptr) - v); };
            d = upFits && (!downFits || distance(up) <= distance(down)) ? up : down;
            break;
        }
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// As to_chars writes the digits with an exponent: "1.5e-05".
std::string withExponent(const Digits& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    char e[16];  // room for any int, though a float's exponent has at most two digits
    std::snprintf(e, sizeof e, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + e;
}

}  // namespace

double shortestOfFloat(float v) {
    Digits d = shortestDigits(v, 9);
    // to_chars takes plain digits where they are no longer than the exponent form, and writes a whole
    // number in them exactly (134217728, not the shortest 134217730).
    if (std::fabs(v) >= 16777216.0f && v == std::trunc(v)) {
        char exact[64];
        int length = std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(v));
        if (length <= static_cast<int>(withExponent(d).size())) return static_cast<double>(v);
    }
    return std::strtod(scientific(d).c_str(), nullptr);
}

std::string shortestText(double v, bool plain) {
    if (v == 0) return std::string(std::signbit(v) ? "-" : "") + (plain ? "0" : "0e+00");
    Digits d = shortestDigits(v, 17);
    if (!plain) return withExponent(d);
    std::string out = d.negative ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return out + "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent + 1 >= n) return out + d.digits + std::string(static_cast<size_t>(d.exponent + 1 - n), '0');
    return out + d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent + 1));
}

}  // namespace printf_digits

namespace {

#if __cpp_lib_to_chars >= 201611L
// The shortest decimal that reads back as the same float.
double shortestOfFloat(float v) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, v);
    double shortest = v;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

// The shortest decimal that reads back as the same double, in plain digits or with an exponent.
std::string shortestText(double d, bool plain) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, d, plain ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(text, written.ptr);
}
#else
using printf_digits::shortestOfFloat;
using printf_digits::shortestText;
#endif

}  // namespace

double logNumber(float v) {
    if (!std::isfinite(v)) return v;
    return shortestOfFloat(v);
}

void logNumbers(nlohmann::json& j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::fabs(d) > FLT_MAX) return;  // no float's value; NaN fails the test below
        float f = static_cast<float>(d);
        if (static_cast<double>(f) == d) j = logNumber(f);
    } else if (j.is_structured()) {
        for (auto& e : j) logNumbers(e);
    }
}

namespace {
std::string jsonText(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Plain digits from 0.0001 up to 1e15, an exponent beyond; a whole value keeps ".0" so that it
// still reads as a float.
void writeDouble(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    double size = std::fabs(d);
    std::string digits = shortestText(d, size == 0 || (size >= 1e-4 && size < 1e15));
    out += digits;
    if (digits.find_first_of(".e") == std::string::npos) out += ".0";
}

void write(std::string& out, const nlohmann::json& j) {
    if (j.is_object()) {
        out += '{';
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it != j.begin()) out += ',';
            out += jsonText(it.key());
            out += ':';
            write(out, it.value());
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ',';
            write(out, j[i]);
        }
        out += ']';
    } else if (j.is_number_float()) {
        writeDouble(out, j.get<double>());
    } else {
        out += jsonText(j);
    }
}
}  // namespace

std::string logLine(const nlohmann::json& record) {
    std::string out;
    write(out, record);
    return out;
}

}  // namespace vellum
