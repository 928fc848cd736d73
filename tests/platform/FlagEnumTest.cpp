/*
 * Checks the bit operators and HasAll that an enum gets by setting kFlagEnum to true. Paint opts
 * in and Plain does not, and that difference is checked at compile time.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/FlagEnum.h"

namespace {

enum class Paint : std::uint8_t { None = 0, Red = 1, Green = 2, Blue = 4, White = 7 };
enum class Plain { A = 1, B = 2 };

// Asks whether a | a compiles, so a missing operator becomes a false value to assert on instead of
// a build error.
template <class E>
concept Combines = requires(E a) {
    a | a;
};

}  // namespace

// Has to come before the first use of kFlagEnum<Paint>, here the static_assert below.
template <>
inline constexpr bool kFlagEnum<Paint> = true;

static_assert(Combines<Paint>);
static_assert(!Combines<Plain>, "an enum that did not opt in gets no operators");

TEST(FlagEnumTest, CombinesAndMasksFlags) {
    EXPECT_EQ(Paint::Red | Paint::Blue, static_cast<Paint>(5));
    EXPECT_EQ(Paint::White & Paint::Green, Paint::Green);
    EXPECT_EQ(Paint::Red & Paint::Green, Paint::None);
    // Complement in the underlying type: every bit but Green, not just the named ones.
    EXPECT_EQ(~Paint::Green, static_cast<Paint>(0xFD));
    EXPECT_EQ(~Paint::Green & Paint::White, Paint::Red | Paint::Blue);
}

TEST(FlagEnumTest, CompoundAssignmentsChangeTheVariableAndReturnIt) {
    Paint p = Paint::Red;
    (p |= Paint::Blue) |= Paint::Green;
    // Starting at 1, adding 4 and then 2 gives 7; had the operator returned a copy, the second
    // step would be lost and p would stay 5.
    EXPECT_EQ(p, Paint::White);
    (p &= ~Paint::Red) &= ~Paint::Blue;
    EXPECT_EQ(p, Paint::Green);
}

// The second case shares Red but lacks Blue, so a test for any overlap would wrongly pass it.
TEST(FlagEnumTest, HasAllNeedsEveryFlag) {
    struct Case {
        Paint mask, flags;
        bool held;
    };
    const Case cases[] = {
        {Paint::White, Paint::Red | Paint::Blue, true},
        {Paint::Red | Paint::Green, Paint::Red | Paint::Blue, false},
        {Paint::Green, Paint::Green, true},
        {Paint::None, Paint::Red, false},
        {Paint::None, Paint::None, true},  // nothing asked, nothing missing
        {Paint::Blue, Paint::None, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasAll(c.mask, c.flags), c.held)
            << static_cast<int>(c.mask) << " holds " << static_cast<int>(c.flags);
}
