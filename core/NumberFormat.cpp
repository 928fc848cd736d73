#include "core/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::array<std::string, NumberFormat::SuffixCount> BuildSuffixes() {
    std::array<std::string, NumberFormat::SuffixCount> s;
    s[0] = "";
    s[1] = "k";
    s[2] = "m";
    s[3] = "b";
    s[4] = "t";
    for (int i = 0; i < 26; ++i) {
        s[5 + i] = std::string(1, static_cast<char>('A' + i));
        s[31 + i] = std::string{'A', static_cast<char>('A' + i)};
        s[57 + i] = std::string{'B', static_cast<char>('A' + i)};
    }
    return s;
}

// `x` rounded first to 15 significant digits, then to `decimals` decimals (halves away from
// zero), written into `out` without trailing zeros in the decimals. Returns the length.
// `out` must hold 400 characters (the widest finite double written whole).
int WriteRounded(double x, int decimals, char* out) {
    int len = 0;
    if (std::signbit(x)) {
        out[len++] = '-';
        x = -x;
    }
    // d.dddddddddddddde±XXX: the 15 significant digits and the decimal exponent.
    char sci[40];
    const auto written =
        std::to_chars(sci, sci + sizeof sci - 1, x, std::chars_format::scientific, 14);
    *written.ptr = '\0';
    char digits[15];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 14);
    int exponent = 0;
    for (const char* e = sci + 18; e < written.ptr; ++e)
        exponent = exponent * 10 + (*e - '0');
    if (sci[17] == '-') exponent = -exponent;

    // The kept digits, as one integer scaled by 10^decimals.
    char kept[400];
    int keptLen = 0;
    const int keep = exponent + 1 + decimals;  // significant digits that survive the rounding
    for (int i = 0; i < keep; ++i)
        kept[keptLen++] = i < 15 ? digits[i] : '0';
    const bool roundUp = keep >= 0 && keep < 15 && digits[keep] >= '5';
    if (roundUp) {
        int i = keptLen - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            std::memmove(kept + 1, kept, static_cast<std::size_t>(keptLen));
            kept[0] = '1';
            ++keptLen;
        }
    }
    // Left-pad so that at least one digit stands before the point.
    if (keptLen <= decimals) {
        const int pad = decimals + 1 - keptLen;
        std::memmove(kept + pad, kept, static_cast<std::size_t>(keptLen));
        for (int i = 0; i < pad; ++i)
            kept[i] = '0';
        keptLen += pad;
    }
    int fracLen = decimals;
    while (fracLen > 0 && kept[keptLen - decimals + fracLen - 1] == '0')
        --fracLen;
    const int intLen = keptLen - decimals;

    bool zero = true;
    for (int i = 0; i < intLen + fracLen; ++i)
        if (kept[i] != '0') zero = false;
    if (zero) len = 0;  // no "-0"

    std::memcpy(out + len, kept, static_cast<std::size_t>(intLen));
    len += intLen;
    if (fracLen > 0) {
        out[len++] = '.';
        std::memcpy(out + len, kept + intLen, static_cast<std::size_t>(fracLen));
        len += fracLen;
    }
    return len;
}

std::string ExponentForm(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2e", v);
    // At least three exponent digits.
    std::string text(buf);
    std::size_t e = text.find('e');
    if (e != std::string::npos && text.size() - (e + 2) < 3)
        text.insert(e + 2, 3 - (text.size() - (e + 2)), '0');
    return text;
}

}  // namespace

const std::array<std::string, NumberFormat::SuffixCount> NumberFormat::suffix = BuildSuffixes();

namespace {

// 1000^i, correctly rounded.
const std::array<double, NumberFormat::SuffixCount + 1>& Thousands() {
    static const std::array<double, NumberFormat::SuffixCount + 1> t = [] {
        std::array<double, NumberFormat::SuffixCount + 1> powers{};
        for (std::size_t i = 0; i < powers.size(); ++i) {
            const std::string text = "1e" + std::to_string(3 * i);
            std::from_chars(text.data(), text.data() + text.size(), powers[i]);
        }
        return powers;
    }();
    return t;
}

// The suffix of v >= 1000 from its exponent and the amount in that unit by one division.
// The text was always made from the amount after dividing by 1000 once per suffix, whose
// rounding differs from one division's in the last bits; so only an amount whose text no such
// difference can change is taken here: one clear of the unit's ends and of every rounding
// point of its three decimals. Returns false for the rest, which the divisions decide.
bool SuffixFromExponent(double v, int& unit, double& x) {
    const auto& thousands = Thousands();
    int binaryExponent = 0;
    std::frexp(v, &binaryExponent);
    int i = std::max(1, static_cast<int>((binaryExponent - 1) * 0.30102999566398120) / 3);
    while (i < NumberFormat::SuffixCount && v >= thousands[static_cast<std::size_t>(i) + 1])
        ++i;
    if (i >= NumberFormat::SuffixCount) return false;
    x = v / thousands[static_cast<std::size_t>(i)];
    // Relative distance the divided amount may lie from this one, with the rounding of the
    // text's first step to 15 digits on top.
    const double tolerance = (i + 6) * 2.3e-16 + 2e-14;
    if (!(x >= 1.0 + tolerance && x <= 1000.0 * (1.0 - tolerance))) return false;
    const double thousandths = x * 1000.0;
    const double fraction = thousandths - std::floor(thousandths);
    if (std::fabs(fraction - 0.5) <= thousandths * tolerance) return false;
    unit = i;
    return true;
}

// The text of x in unit i: x rounded to whole numbers without a unit, else cut to four
// characters after rounding to three decimals.
std::string UnitText(double x, int i) {
    if (std::isinf(x)) return "-Infinity";  // +inf ends in the exponent form
    char buf[440];
    int len = WriteRounded(x, i == 0 ? 0 : 3, buf);
    if (i > 0 && std::memchr(buf, '.', static_cast<std::size_t>(len))) {
        // A cut, not a rounding: it may leave 10.0 or 1000.
        if (len > 4) len = 4;
        if (buf[len - 1] == '.') --len;
    }
    const std::string& unit = NumberFormat::suffix[static_cast<std::size_t>(i)];
    std::string text;
    text.reserve(static_cast<std::size_t>(len) + unit.size());
    text.append(buf, static_cast<std::size_t>(len));
    text.append(unit);
    return text;
}

// Where an amount lies clear of every rounding point of its text, its rounded digits are plain
// integer arithmetic: `thousandths` rounded half up, written like WriteRounded writes them.
std::string QuickText(double scaled, int decimals, bool negative, int unit) {
    const auto n = static_cast<std::uint64_t>(std::floor(scaled + 0.5));
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    int len = static_cast<int>(end - digits);
    char out[32];
    int outLen = 0;
    if (negative && n != 0) out[outLen++] = '-';
    const int intLen = len - decimals;  // at least one: the amount is 1 or more with decimals
    std::memcpy(out + outLen, digits, static_cast<std::size_t>(intLen));
    outLen += intLen;
    int fracLen = decimals;
    while (fracLen > 0 && digits[intLen + fracLen - 1] == '0')
        --fracLen;
    if (fracLen > 0) {
        out[outLen++] = '.';
        std::memcpy(out + outLen, digits + intLen, static_cast<std::size_t>(fracLen));
        outLen += fracLen;
        // A cut, not a rounding: it may leave 10.0 or 1000.
        if (outLen > 4) outLen = 4;
        if (out[outLen - 1] == '.') --outLen;
    }
    std::string text(out, static_cast<std::size_t>(outLen));
    text += NumberFormat::suffix[static_cast<std::size_t>(unit)];
    return text;
}

}  // namespace

std::string NumberFormat::CurrencyToString(double valueToConvert) {
    int i = 0;
    double x = 0.0;
    if (valueToConvert >= 1000.0 && valueToConvert < std::numeric_limits<double>::infinity()) {
        if (SuffixFromExponent(valueToConvert, i, x)) return QuickText(x * 1000.0, 3, false, i);
    } else if (std::fabs(valueToConvert) < 1e15) {
        // Below a thousand (and every negative amount): whole numbers, unless a half is near.
        const double magnitude = std::fabs(valueToConvert);
        const double fraction = magnitude - std::floor(magnitude);
        if (std::fabs(fraction - 0.5) > magnitude * 2e-14 + 1e-300)
            return QuickText(magnitude, 0, std::signbit(valueToConvert), 0);
    }
    return CurrencyToStringByDivision(valueToConvert);
}

std::string NumberFormat::CurrencyToStringByDivision(double valueToConvert) {
    if (std::isnan(valueToConvert)) return "NaN";
    int i = 0;
    double x = valueToConvert;
    while (x >= 1000.0) {
        x /= 1000.0;
        ++i;
        if (i == SuffixCount) return ExponentForm(valueToConvert);
    }
    return UnitText(x, i);
}
