#include "base/LogText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>

namespace vellum {

double logNumber(float v) {
    if (!std::isfinite(v)) return v;
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, v);  // the shortest decimal of the float
    double shortest = v;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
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
    auto format = size == 0 || (size >= 1e-4 && size < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, d, format);
    std::string_view digits(text, static_cast<size_t>(written.ptr - text));
    out += digits;
    if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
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
