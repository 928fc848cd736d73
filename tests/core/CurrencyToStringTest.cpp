#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "economy/ResourceManager.h"

namespace {

struct Case {
    double input;
    const char* expected;
};

// The worked examples of the compact number text, in order.
const Case kWorkedExamples[] = {
    {0, "0"},           {7, "7"},
    {12.5, "13"},       {999.4, "999"},
    {999.5, "1000"},    {1000, "1k"},
    {1234, "1.23k"},    {1500, "1.5k"},
    {10040, "10.0k"},   {12345, "12.3k"},
    {99999, "99.9k"},   {123456, "123k"},
    {999999, "999k"},   {999999.9, "1000k"},
    {1000000, "1m"},    {2.5e9, "2.5b"},
    {7.77e12, "7.77t"}, {1e15, "1A"},
    {1e30, "1F"},       {4.2e45, "4.2K"},
    {1e100, "10AC"},    {9.99e248, "999BZ"},
    {1e249, "1000BZ"},  {1.5e250, "1.50e+250"},
};

TEST(CurrencyToString, WorkedExamples) {
    for (const Case& c : kWorkedExamples)
        EXPECT_EQ(NumberFormat::CurrencyToString(c.input), c.expected) << "input " << c.input;
}

const Case kEdges[] = {
    // Boundaries of the suffixes.
    {999, "999"},
    {999999000, "999m"},
    {1e9 - 1, "1000m"},
    {1e9, "1b"},
    {1e12, "1t"},
    {999.9996e3, "1000k"},
    {999.9996e6, "1000m"},
    {1e93, "1AA"},
    {1e246, "1BZ"},
    // Halves round away from zero.
    {0.5, "1"},
    {0.4, "0"},
    {2.5, "3"},
    {1999.5, "2k"},
    // Rounded to 15 significant digits first: just below a half still rounds up.
    {std::nextafter(2.5, 0.0), "3"},
    {std::nextafter(1999.5, 0.0), "2k"},
    // Negative amounts never reach the loop and are written whole.
    {-1500, "-1500"},
    {-0.4, "0"},
    {-12.5, "-13"},
    // Past the last suffix: exponent form, lower-case e, three exponent digits.
    {1e300, "1.00e+300"},
};

TEST(CurrencyToString, SuffixBoundariesRoundingAndExponentForm) {
    for (const Case& c : kEdges)
        EXPECT_EQ(NumberFormat::CurrencyToString(c.input), c.expected) << "input " << c.input;
    EXPECT_EQ(NumberFormat::CurrencyToString(-1e300), "-1" + std::string(300, '0'));
}

TEST(CurrencyToString, NeverMoreThanFourCharactersBeforeTheSuffix) {
    // Every power of ten and its neighbours, and a dense sweep of mantissas, up to the last suffix.
    for (double v = 0.001; v < 1e248; v *= 1.031) {
        for (double probe : {v, std::nextafter(v, 0.0), v * 9.999, v * 9.9996}) {
            const std::string text = NumberFormat::CurrencyToString(probe);
            std::size_t end = text.size();
            while (end > 0 && std::isalpha(static_cast<unsigned char>(text[end - 1])))
                --end;
            ASSERT_LE(end, 4u) << probe << " -> " << text;
            ASSERT_GT(end, 0u) << probe << " -> " << text;
        }
    }
}

TEST(CurrencyToString, SuffixTableRunsFromKiloToBZ) {
    EXPECT_EQ(NumberFormat::suffix[0], "");
    EXPECT_EQ(NumberFormat::suffix[4], "t");
    EXPECT_EQ(NumberFormat::suffix[5], "A");
    EXPECT_EQ(NumberFormat::suffix[30], "Z");
    EXPECT_EQ(NumberFormat::suffix[31], "AA");
    EXPECT_EQ(NumberFormat::suffix[56], "AZ");
    EXPECT_EQ(NumberFormat::suffix[57], "BA");
    EXPECT_EQ(NumberFormat::suffix[82], "BZ");
}

}  // namespace

// The text taken from the exponent must be the one the divisions give: around every suffix's
// first amount and around rounding points of every unit, step by step through the doubles, and
// over amounts spread across the whole range.
TEST(CurrencyToString, TheExponentGivesTheTextOfTheDivisionsAtEveryBoundary) {
    std::vector<double> amounts;
    auto around = [&](double v, int steps) {
        double up = v, down = v;
        for (int k = 0; k < steps; ++k) {
            amounts.push_back(up);
            amounts.push_back(down);
            up = std::nextafter(up, HUGE_VAL);
            down = std::nextafter(down, 0.0);
        }
    };
    double thousand = 1.0;
    for (int i = 0; i <= NumberFormat::SuffixCount; ++i, thousand *= 1000.0) {
        around(std::stod("1e" + std::to_string(3 * i)), 150);
        around(thousand, 150);  // the product drifts from the power: its own neighbourhood
        for (double point : {1.0005, 1.2345, 2.5005, 9.9995, 99.9995, 123.4565, 500.0005, 999.9995})
            around(point * std::stod("1e" + std::to_string(3 * i)), 80);
    }
    // Below a thousand and every negative amount: whole numbers, rounded at the halves.
    for (double half : {0.5, 1.5, 2.5, 12.5, 998.5, 999.5, 4503599627370495.5, 1e15 + 0.5})
        for (double sign : {1.0, -1.0})
            around(sign * half, 80);
    for (double x = 1000.0; x < 1e250; x *= 1.0009765625)
        amounts.push_back(x);
    for (double x = 1e-3; x < 1e300; x *= 1.0078125) {
        amounts.push_back(-x);
        if (x < 1000.0) amounts.push_back(x);
    }
    for (double v : amounts)
        ASSERT_EQ(NumberFormat::CurrencyToString(v), NumberFormat::CurrencyToStringByDivision(v))
            << std::hexfloat << v;
}
