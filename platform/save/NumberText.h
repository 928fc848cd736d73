#pragma once

#include <string>
#include <string_view>

namespace eng {

// Number texts as stored in save values: always "." as decimal separator, no grouping,
// independent of the process locale. Doubles carry up to 15 significant digits, floats up to 7;
// exponent form (1.5E+20, 1E-05) when the decimal exponent reaches the digit count or is <= -5.
// Non-finite values are written "NaN", "Infinity" and "-Infinity".
std::string FormatDouble(double v);
std::string FormatFloat(float v);
std::string FormatInt(long long v);

// Parsing accepts what the formatters write, plus surrounding whitespace, a leading '+' and a
// lower-case 'e'. Empty text, trailing junk and out-of-range values return false and leave
// `out` untouched.
bool ParseDouble(std::string_view s, double& out);
bool ParseFloat(std::string_view s, float& out);
bool ParseInt(std::string_view s, int& out);

}  // namespace eng
