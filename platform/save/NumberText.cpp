#include "platform/save/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace eng {

namespace {

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegInfinity = "-Infinity";

template <typename T>
std::string FormatGeneral(T v, int precision) {
    if (std::isnan(v)) return std::string(kNaN);
    if (std::isinf(v)) return std::string(v < 0 ? kNegInfinity : kInfinity);
    // %g rules: exponent form when the exponent is < -4 or >= precision, trailing zeros
    // dropped, exponent with a sign and at least two digits.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, precision);
    std::string text(buf, res.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Strips whitespace and a single leading '+'; false when what is left cannot be a number of
// ours (empty, or a sign after the '+').
bool PrepareNumber(std::string_view& s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    return !s.empty();
}

template <typename T>
bool ParseFloating(std::string_view s, T& out) {
    if (!PrepareNumber(s)) return false;
    if (s == kNaN) {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (s == kInfinity) {
        out = std::numeric_limits<T>::infinity();
        return true;
    }
    if (s == kNegInfinity) {
        out = -std::numeric_limits<T>::infinity();
        return true;
    }
    // from_chars would also take "inf", "nan" and friends; we only take digits.
    std::string_view body = s.front() == '-' ? s.substr(1) : s;
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) {
        return false;
    }
    T value{};
    auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

}  // namespace

std::string FormatDouble(double v) {
    return FormatGeneral(v, 15);
}

std::string FormatFloat(float v) {
    return FormatGeneral(v, 7);
}

std::string FormatInt(long long v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, res.ptr);
}

bool ParseDouble(std::string_view s, double& out) {
    return ParseFloating(s, out);
}

bool ParseFloat(std::string_view s, float& out) {
    return ParseFloating(s, out);
}

bool ParseInt(std::string_view s, int& out) {
    if (!PrepareNumber(s)) return false;
    int value = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

}  // namespace eng
