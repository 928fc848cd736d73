#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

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
        EXPECT_EQ(ResourceManager::CurrencyToString(c.input), c.expected) << "input " << c.input;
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
        EXPECT_EQ(ResourceManager::CurrencyToString(c.input), c.expected) << "input " << c.input;
    EXPECT_EQ(ResourceManager::CurrencyToString(-1e300), "-1" + std::string(300, '0'));
}

TEST(CurrencyToString, NeverMoreThanFourCharactersBeforeTheSuffix) {
    // Every power of ten and its neighbours, and a dense sweep of mantissas, up to the last suffix.
    for (double v = 0.001; v < 1e248; v *= 1.031) {
        for (double probe : {v, std::nextafter(v, 0.0), v * 9.999, v * 9.9996}) {
            const std::string text = ResourceManager::CurrencyToString(probe);
            std::size_t end = text.size();
            while (end > 0 && std::isalpha(static_cast<unsigned char>(text[end - 1])))
                --end;
            ASSERT_LE(end, 4u) << probe << " -> " << text;
            ASSERT_GT(end, 0u) << probe << " -> " << text;
        }
    }
}

TEST(CurrencyToString, SuffixTableRunsFromKiloToBZ) {
    EXPECT_EQ(ResourceManager::suffix[0], "");
    EXPECT_EQ(ResourceManager::suffix[4], "t");
    EXPECT_EQ(ResourceManager::suffix[5], "A");
    EXPECT_EQ(ResourceManager::suffix[30], "Z");
    EXPECT_EQ(ResourceManager::suffix[31], "AA");
    EXPECT_EQ(ResourceManager::suffix[56], "AZ");
    EXPECT_EQ(ResourceManager::suffix[57], "BA");
    EXPECT_EQ(ResourceManager::suffix[82], "BZ");
}

}  // namespace
