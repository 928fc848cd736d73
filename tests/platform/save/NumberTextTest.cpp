/*
 * Fixes the text form of numbers: how they are printed, which spellings are read back, and that
 * neither depends on the process locale. Printing uses up to 15 significant digits for doubles and
 * 7 for floats. Parsing takes the whole text or fails and leaves the output untouched. The
 * round-trip tests join both halves, first for values that fit the digit count and then for random
 * ones, where the text rather than the value has to stay the same.
 */
#include "platform/save/NumberText.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberTextFormat, DoublesInGeneralFormatWith15Digits) {
    struct Case {
        double value;
        const char* text;
    };
    // Decimal exponents from -4 to 14 print as plain decimals, so 0.0001 and 1e14 stay plain while
    // 1e-5 and 1e15 switch to E with a sign and at least two exponent digits.
    const Case cases[] = {
        {0.0, "0"},
        {-3.0, "-3"},
        {1234.5, "1234.5"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {0.00001234, "1.234E-05"},
        {-2.5e-7, "-2.5E-07"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {1e100, "1E+100"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345678.0, "1.23456789012346E+17"},
        // Rounding to 15 digits carries into the exponent.
        {999999999999999.9, "1E+15"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDouble(c.value), c.text) << "value " << c.text;
    }
}

TEST(NumberTextFormat, FloatsInGeneralFormatWith7Digits) {
    struct Case {
        float value;
        const char* text;
    };
    // The switch to an exponent comes at 7 digits here: 1234567 is plain, 1e7 is not, and 12345678
    // is rounded to 1.234568E+07.
    const Case cases[] = {
        {1234.5f, "1234.5"},
        {0.1f, "0.1"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {3.14159265f, "3.141593"},
        {1e-5f, "1E-05"},
        {-0.5f, "-0.5"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.value), c.text) << "value " << c.text;
    }
}

TEST(NumberTextFormat, IntegersArePlainDigits) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatInt(1000000), "1000000");
    // The smallest value has no positive counterpart in long long, so code that negates first and
    // then prints digits would overflow here.
    EXPECT_EQ(FormatInt(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(NumberTextParse, AcceptsOwnTextsAndLenientSpellings) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1234.5", 1234.5},
        {"  12.5\t\n", 12.5},
        {"+3", 3.0},
        {"-3", -3.0},
        {"1.5E+20", 1.5e20},
        {"1.5e+20", 1.5e20},
        {"1E-05", 1e-5},
        {"1e5", 1e5},
        {".5", 0.5},
        {"Infinity", kInf},
        {" -Infinity ", -kInf},
        {"+Infinity", kInf},
        {"100000000000000", 1e14},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a parse that reports success without storing a value is caught.
        double out = -1.0;
        ASSERT_TRUE(ParseDouble(c.text, out)) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    // NaN compares unequal to itself and so cannot sit in the table above.
    double nan = 0.0;
    ASSERT_TRUE(ParseDouble("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(NumberTextParse, RejectsJunkAndLeavesOutputAlone) {
    // Several of these, such as inf, nan, 0x10 and infinity, are accepted by strtod, so a plain
    // wrapper around it would fail. 1e999 must be refused instead of turning into infinity.
    const char* junk[] = {"",    "   ",  "abc", "12abc", "1,5", "1 2", "inf",  "nan",   "+-1",
                          "--1", "0x10", "1e",  "1e999", "-",   "+",   "NaNx", "1.2.3", "infinity"};
    for (const char* text : junk) {
        double d = 7.0;
        float f = 7.0f;
        EXPECT_FALSE(ParseDouble(text, d)) << '"' << text << '"';
        EXPECT_FALSE(ParseFloat(text, f)) << '"' << text << '"';
        EXPECT_EQ(d, 7.0) << text;
        EXPECT_EQ(f, 7.0f) << text;
    }
    float f = 0.0f;
    // 1E+39 fits a double but lies above the largest float, about 3.4e38, so narrowing a parsed
    // double without a range check would fail here.
    EXPECT_FALSE(ParseFloat("1E+39", f)) << "beyond float range";
}

TEST(NumberTextParse, IntegersAre32BitAndStrict) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Both ends of the range are paired with the first value beyond them. The minimum is spelled
    // as -2147483647 - 1 because 2147483648 alone does not fit an int. 1E3 is refused although its
    // value is whole.
    const Case cases[] = {
        {"0", true, 0},
        {"+7", true, 7},
        {" -42 ", true, -42},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"1.5", false, 0},
        {"1E3", false, 0},
        {"", false, 0},
        {"12 x", false, 0},
        {"+-1", false, 0},
        {"x1", false, 0},
    };
    for (const Case& c : cases) {
        int out = 99;
        EXPECT_EQ(ParseInt(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 99) << '"' << c.text << '"';
    }
}

TEST(NumberTextRoundTrip, ValuesWithinTheDigitCountComeBackExactly) {
    // Each finite value here has at most 15 significant digits. One third is left out on purpose
    // of the exact check: its 15-digit text reads back as a different double.
    const double doubles[] = {0.0,
                              -0.0,
                              1234.5,
                              1e-5,
                              1.5e20,
                              -3.0,
                              1e14,
                              1e15,
                              0.1,
                              2.5e-300,
                              123456789012345.0,
                              6.02214076e23,
                              kInf,
                              -kInf,
                              -0.0001,
                              1e308};
    for (double v : doubles) {
        double back = 42.0;
        ASSERT_TRUE(ParseDouble(FormatDouble(v), back)) << FormatDouble(v);
        EXPECT_EQ(back, v) << FormatDouble(v);
        // 0.0 == -0.0 holds, so the comparison above cannot notice a lost minus sign on zero.
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << FormatDouble(v);
    }
    const float floats[] = {0.0f, 1234.5f, 1e-5f, 1e7f, 0.1f, 1234567.0f, -2.5e-7f, 3e38f};
    for (float v : floats) {
        float back = 42.0f;
        ASSERT_TRUE(ParseFloat(FormatFloat(v), back)) << FormatFloat(v);
        EXPECT_EQ(back, v) << FormatFloat(v);
    }
    double nan = 0.0;
    ASSERT_TRUE(ParseDouble(FormatDouble(std::nan("")), nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(NumberTextRoundTrip, TextIsStableAcrossARewrite) {
    // Any double: writing what was read gives the same text again.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> exponent(-320, 308);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 2000; ++i) {
        // The range reaches both extremes: 10^-320 is subnormal, and a mantissa of 5 with exponent
        // 308 overflows to infinity, which must survive as text too.
        double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        std::string text = FormatDouble(v);
        double back = 0.0;
        ASSERT_TRUE(ParseDouble(text, back)) << text;
        EXPECT_EQ(FormatDouble(back), text);
        EXPECT_EQ(text.find_first_of(",e"), std::string::npos) << text;

        float fv = static_cast<float>(v);
        std::string ftext = FormatFloat(fv);
        float fback = 0.0f;
        ASSERT_TRUE(ParseFloat(ftext, fback)) << ftext;
        EXPECT_EQ(FormatFloat(fback), ftext);
    }
}

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte value 3, not the character '3', asks for groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberTextLocale, DecimalCommaLocaleDoesNotLeakIn) {
    // Copied into a string because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    const std::locale oldGlobal;
    bool active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (active) {
        active = std::localeconv()->decimal_point[0] == ',';
    } else {
        // The new locale owns the facet and frees it. Having no name, it changes C++ streams only
        // and leaves the C locale alone.
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        std::ostringstream probe;
        probe << 1234.5;
        active = probe.str() == "1.234,5";
    }
    if (!active) {
        std::locale::global(oldGlobal);
        std::setlocale(LC_ALL, oldC.c_str());
        GTEST_SKIP() << "no decimal-comma locale can be set up here";
    }

    // Results are only collected while the comma locale is active; checking waits until the old
    // locale is back, so a failed expectation cannot leave it set for later tests.
    const std::string text = FormatDouble(1234.5);
    const std::string ftext = FormatFloat(1234.5f);
    double back = 0.0;
    float fback = 0.0f;
    const bool parsed = ParseDouble("1234.5", back);
    const bool fparsed = ParseFloat("1234.5", fback);
    double scratch = 0.0;
    const bool commaRejected = !ParseDouble("1234,5", scratch);

    // The C locale is restored last, because making a named C++ locale global also calls setlocale
    // and would override it.
    std::locale::global(oldGlobal);
    std::setlocale(LC_ALL, oldC.c_str());

    EXPECT_EQ(text, "1234.5");
    EXPECT_EQ(ftext, "1234.5");
    EXPECT_TRUE(parsed);
    EXPECT_EQ(back, 1234.5);
    EXPECT_TRUE(fparsed);
    EXPECT_EQ(fback, 1234.5f);
    EXPECT_TRUE(commaRejected);
}

}  // namespace
}  // namespace eng
