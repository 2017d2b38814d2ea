#include "base/LogText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace vellum {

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
// A standard library without floating-point to_chars (the browser build's): the fewest
// significant digits printf needs for the value to read back, written the way to_chars writes it.
struct Digits {
    bool negative = false;
    std::string digits;  // significant digits, no trailing zeros
    int exponent = 0;    // the value is d.ddd x 10^exponent
};

template <typename T>
Digits shortestDigits(T v, int maxDigits) {
    char text[48];
    for (int p = 1;; ++p) {
        std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(v));
        T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text, nullptr)) : static_cast<T>(std::strtod(text, nullptr));
        if (back == v || p >= maxDigits) break;
    }
    Digits d;
    const char* c = text;
    if (*c == '-') d.negative = true, ++c;
    for (; *c && *c != 'e'; ++c)
        if (*c != '.') d.digits += *c;
    d.exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

double shortestOfFloat(float v) {
    Digits d = shortestDigits(v, 9);
    std::string text = (d.negative ? "-" : "") + d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" +
                       std::to_string(d.exponent);
    return std::strtod(text.c_str(), nullptr);
}

std::string shortestText(double v, bool plain) {
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    Digits d = shortestDigits(v, 17);
    std::string out = d.negative ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    if (!plain) {
        out += d.digits.substr(0, 1);
        if (n > 1) out += "." + d.digits.substr(1);
        char e[8];
        std::snprintf(e, sizeof e, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        return out + e;
    }
    if (d.exponent < 0) return out + "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent + 1 >= n) return out + d.digits + std::string(static_cast<size_t>(d.exponent + 1 - n), '0');
    return out + d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent + 1));
}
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
