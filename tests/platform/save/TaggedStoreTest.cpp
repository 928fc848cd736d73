/*
 * Checks that a TaggedStore keeps values of several kinds under string tags, in the order the tags
 * first came in. Values go in through Set and come back through Get, which hands over the caller's
 * default when the tag is missing or its value cannot convert. Find reaches the stored variant
 * itself, so it serves where the kind matters, and iteration shows the order. Each test fills its
 * own stores, so none depends on another having run.
 */
#include "platform/save/TaggedStore.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

std::vector<std::string> Tags(const TaggedStore& store) {
    std::vector<std::string> tags;
    for (const auto& entry : store)
        tags.push_back(entry.tag);
    return tags;
}

TEST(TaggedStore, StoresEachKindUnderItsTag) {
    TaggedStore store;
    store.Set("text", "50,0,0");
    store.Set("level", int32_t{2});
    store.Set("total", 12345.5);
    store.Set("flag", true);
    store.Set("widened", 1.5f);

    EXPECT_EQ(store.Size(), 5u);
    EXPECT_TRUE(store.Has("text"));
    EXPECT_FALSE(store.Has("missing"));
    // A literal is text, not a bool; a float is kept as a double.
    ASSERT_TRUE(std::holds_alternative<std::string>(*store.Find("text")));
    ASSERT_TRUE(std::holds_alternative<double>(*store.Find("widened")));
    EXPECT_EQ(store.Get("text", "def"), "50,0,0");
    EXPECT_EQ(store.Get<int32_t>("level", -1), 2);
    EXPECT_EQ(store.Get<double>("total", -1.0), 12345.5);
    EXPECT_EQ(store.Get<bool>("flag", false), true);
    // 1.5 is exact both as a float and as a double, so widening and narrowing again can be
    // compared without a tolerance.
    EXPECT_EQ(store.Get<float>("widened", 0.0f), 1.5f);
}

TEST(TaggedStore, MissingTagGivesTheDefault) {
    TaggedStore store;
    EXPECT_EQ(store.Get("nope", "fallback"), "fallback");
    EXPECT_EQ(store.Get<int32_t>("nope", 7), 7);
    EXPECT_EQ(store.Get<double>("nope", 2.5), 2.5);
    EXPECT_EQ(store.Get<bool>("nope", true), true);
    EXPECT_EQ(store.Find("nope"), nullptr);
}

TEST(TaggedStore, ReadingAsAnotherKindConvertsOnlyBetweenNumbers) {
    // Each row is stored once and read as four kinds; a default in a column means that read must
    // be refused. 2.6 reads as 3 and -2.6 as -3, so doubles round to the nearest int instead of
    // being cut off.
    struct Case {
        SaveValue stored;
        int32_t asInt;       // default -99
        double asDouble;     // default -99.0
        bool asBool;         // default false
        std::string asText;  // default "def"
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {int32_t{7}, 7, 7.0, false, "def"},
        {2.6, 3, 2.6, false, "def"},
        {-2.6, -3, -2.6, false, "def"},
        {1e10, -99, 1e10, false, "def"},  // beyond int32
        {-1e10, -99, -1e10, false, "def"},
        {true, -99, -99.0, true, "def"},
        {std::string("12"), -99, -99.0, false, "12"},
    };
    for (const Case& c : cases) {
        TaggedStore store;
        store.Set("v", c.stored);
        EXPECT_EQ(store.Get<int32_t>("v", -99), c.asInt);
        EXPECT_EQ(store.Get<double>("v", -99.0), c.asDouble);
        EXPECT_EQ(store.Get<bool>("v", false), c.asBool);
        EXPECT_EQ(store.Get("v", "def"), c.asText);
    }
    // NaN stays out of the table because it never equals itself: the EXPECT_EQ on asDouble would
    // fail even for a right answer.
    TaggedStore store;
    store.Set("v", nan);
    EXPECT_EQ(store.Get<int32_t>("v", -99), -99);
}

TEST(TaggedStore, KeepsFirstInsertionOrder) {
    TaggedStore store;
    store.Set("zeta", 1);
    store.Set("alpha", 2);
    store.Set("mid", 3);
    store.Set("alpha", "replaced");  // keeps its place, takes the new kind
    EXPECT_EQ(Tags(store), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(store.Get("alpha", ""), "replaced");
    // The default shows that the old int 2 is gone and that text does not convert.
    EXPECT_EQ(store.Get<int32_t>("alpha", -1), -1);
}

TEST(TaggedStore, RemoveKeepsTheRestFindable) {
    TaggedStore store;
    for (int32_t i = 0; i < 6; ++i)
        store.Set("t" + std::to_string(i), i);
    EXPECT_TRUE(store.Remove("t2"));
    EXPECT_FALSE(store.Remove("t2"));
    EXPECT_EQ(Tags(store), (std::vector<std::string>{"t0", "t1", "t3", "t4", "t5"}));
    // t3, t4 and t5 each moved up one place when t2 went, so a lookup that still used their old
    // positions would give a neighbour's value.
    for (int32_t i : {0, 1, 3, 4, 5}) {
        EXPECT_EQ(store.Get<int32_t>("t" + std::to_string(i), -1), i);
    }
    store.Set("t2", 22);  // back at the end
    store.Set("t4", 44);
    EXPECT_EQ(Tags(store), (std::vector<std::string>{"t0", "t1", "t3", "t4", "t5", "t2"}));
    EXPECT_EQ(store.Get<int32_t>("t4", -1), 44);

    store.Clear();
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_FALSE(store.Has("t0"));
    store.Set("t0", 5);
    EXPECT_EQ(Tags(store), (std::vector<std::string>{"t0"}));
}

TEST(TaggedStore, EqualityLooksAtOrderKindsAndExactDoubles) {
    TaggedStore a;
    a.Set("x", 1);
    a.Set("y", std::numeric_limits<double>::quiet_NaN());
    TaggedStore b = a;
    EXPECT_EQ(a, b);  // NaN counts as the same stored value

    TaggedStore reordered;
    reordered.Set("y", std::numeric_limits<double>::quiet_NaN());
    reordered.Set("x", 1);
    EXPECT_FALSE(a == reordered);

    TaggedStore otherKind = a;
    // Setting x again keeps its place, so only the kind differs here: int 1 against double 1.0.
    otherKind.Set("x", 1.0);
    EXPECT_FALSE(a == otherKind);

    TaggedStore zero;
    zero.Set("z", 0.0);
    TaggedStore negZero;
    negZero.Set("z", -0.0);
    // 0.0 == -0.0 holds for plain doubles, so the store's equality has to be stricter than that
    // operator.
    EXPECT_FALSE(zero == negZero);
}

}  // namespace
}  // namespace eng
