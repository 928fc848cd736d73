#pragma once
// The compact number text every readout shows: three significant digits and a unit suffix per
// power of a thousand (1.5k, 20m, 3.07AA), the exponent form past the last suffix.
#include <array>
#include <string>

class NumberFormat {
public:
    static constexpr int SuffixCount = 83;
    // Unit suffixes of the compact number text, one per power of a thousand.
    static const std::array<std::string, SuffixCount> suffix;

    static std::string CurrencyToString(double valueToConvert);
    // The same text found by dividing by 1000 once per suffix: the plain form, which
    // CurrencyToString answers from the exponent wherever that gives the same text.
    static std::string CurrencyToStringByDivision(double valueToConvert);
};
