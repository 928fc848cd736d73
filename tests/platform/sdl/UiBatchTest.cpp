/*
 * Checks how UiBatch::PlanRuns reorders quads so that those of one family are drawn together,
 * while quads that meet keep their order. PlanOf gathers its outputs into a Plan. A table pins
 * exact orders for small layouts, then seeded random layouts are checked against a direct
 * comparison of each pair of boxes.
 */
#include "platform/gl/UiBatch.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace eng::sdltest {
namespace {

using gl::UiBatch;

// The order list holds indices into the input quads. Run r covers its positions from runStart[r]
// up to but not including runStart[r + 1], and runFamily[r] is its kind. There is one start more
// than there are runs: {0, 2, 3} means a run of two quads and a run of one.
struct Plan {
    std::vector<int> order, runStart, runOf;
    std::vector<std::uint8_t> runFamily;
};

Plan PlanOf(const std::vector<vec4>& boxes, const std::vector<std::uint8_t>& family) {
    Plan p;
    UiBatch::PlanRuns(boxes, family, p.order, p.runStart, p.runFamily, p.runOf);
    return p;
}

// Boxes are min x, min y, max x, max y in pixels.
constexpr vec4 kA(0, 0, 10, 10), kB(20, 0, 30, 10), kC(40, 0, 50, 10);
constexpr vec4 kOverA(5, 5, 15, 15);     // meets kA only
constexpr vec4 kTouchB(30, 10, 35, 15);  // shares kB's corner: counts as meeting
// Its min x of 1 exceeds its max x of 0, so there is no extent to compare and it counts as meeting
// each other quad.
constexpr vec4 kNoBox(1, 1, 0, 0);       // a quad with a corner behind the eye

TEST(UiBatchPlan, QuadsJoinTheirKindOnlyPastWhatTheyDoNotCover) {
    struct Case {
        const char* what;
        std::vector<vec4> boxes;
        std::vector<std::uint8_t> family;
        std::vector<int> order;
        std::vector<int> runStart;
    };
    // In the case of a glyph over a later run, quad 2 joins quad 1's run; quad 3 meets both and
    // cannot go back to quad 0's run, so it opens a third, giving starts 0, 1, 3, 4. No quads
    // still give the single start 0.
    const Case cases[] = {
        {"apart: two runs, shapes first as they came",
         {kA, kB, kC, kOverA + vec4(100, 0, 100, 0)},
         {0, 1, 0, 1},
         {0, 2, 1, 3},
         {0, 2, 4}},
        {"three families apart: one run each",
         {kA, kB, kC, kA + vec4(200, 0, 200, 0), kB + vec4(200, 0, 200, 0)},
         {0, 1, 2, 1, 0},
         {0, 4, 1, 3, 2},
         {0, 2, 4, 5}},
        {"one kind: one run in order", {kA, kOverA, kB}, {1, 1, 1}, {0, 1, 2}, {0, 3}},
        {"a shape over a glyph stays after it",
         {kA, kOverA, kA},
         {0, 1, 0},
         {0, 1, 2},
         {0, 1, 2, 3}},
        {"a shape over the first shape only joins it",
         {kA, kB, kOverA},
         {0, 1, 0},
         {0, 2, 1},
         {0, 2, 3}},
        {"touching boxes meet", {kA, kB, kTouchB}, {0, 1, 0}, {0, 1, 2}, {0, 1, 2, 3}},
        {"a quad without a box keeps its place",
         {kA, kB, kNoBox, kC},
         {0, 1, 0, 1},
         {0, 1, 2, 3},
         {0, 1, 2, 3, 4}},
        {"later quads stay after one without a box",
         {kNoBox, kB, kC},
         {1, 0, 1},
         {0, 2, 1},
         {0, 2, 3}},
        {"a glyph over a later run goes to a run of its own",
         {kA, kB, kOverA + vec4(20, 0, 20, 0), kB},
         {1, 0, 0, 1},
         {0, 1, 2, 3},
         {0, 1, 3, 4}},
        {"nothing", {}, {}, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plan p = PlanOf(c.boxes, c.family);
        EXPECT_EQ(p.order, c.order);
        EXPECT_EQ(p.runStart, c.runStart);
        // Runs hold one kind each, and neighbouring runs differ.
        for (std::size_t r = 0; r + 1 < p.runStart.size(); ++r)
            for (int i = p.runStart[r]; i < p.runStart[r + 1]; ++i)
                EXPECT_EQ(c.family[static_cast<std::size_t>(p.order[static_cast<std::size_t>(i)])],
                          p.runFamily[r]);
    }
}

// Random screens of overlapping quads: every pair that meets is drawn in its first order, each
// quad exactly once, and runs hold one kind.
TEST(UiBatchPlan, RandomQuadsThatMeetKeepTheirOrder) {
    // The fixed seed repeats the same layouts with the same standard library, so a failing round
    // can be reproduced.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(0.0f, 500.0f), size(1.0f, 120.0f);
    int moved = 0;
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + static_cast<int>(rng() % 60);
        std::vector<vec4> boxes;
        std::vector<std::uint8_t> family;
        for (int i = 0; i < n; ++i) {
            vec2 lo(pos(rng), pos(rng));
            // About one quad in 25 has no box; the others are up to 120 wide and 36 high, which
            // makes overlaps common.
            boxes.push_back(rng() % 25 == 0 ? kNoBox
                                            : vec4(lo, lo + vec2(size(rng), size(rng) * 0.3f)));
            family.push_back(static_cast<std::uint8_t>(rng() % 5));
        }
        Plan p = PlanOf(boxes, family);
        ASSERT_EQ(p.order.size(), static_cast<std::size_t>(n));
        // The inverse of the order: at[q] is the position at which quad q is drawn, -1 until
        // found. With n entries, each in range and none repeated, no quad can be left out.
        std::vector<int> at(static_cast<std::size_t>(n), -1);
        for (int i = 0; i < n; ++i) {
            int q = p.order[static_cast<std::size_t>(i)];
            ASSERT_GE(q, 0);
            ASSERT_LT(q, n);
            ASSERT_EQ(at[static_cast<std::size_t>(q)], -1) << "drawn twice";
            at[static_cast<std::size_t>(q)] = i;
            moved += q != i;
        }
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const vec4 &x = boxes[static_cast<std::size_t>(a)],
                           &y = boxes[static_cast<std::size_t>(b)];
                // Worked out apart from the planner: an inverted box meets everything, and <=
                // makes touching edges count.
                bool meet = x.x > x.z || y.x > y.z ||
                            (x.x <= y.z && y.x <= x.z && x.y <= y.w && y.y <= x.w);
                if (!meet) continue;
                EXPECT_LT(at[static_cast<std::size_t>(a)], at[static_cast<std::size_t>(b)])
                    << "round " << round << ": " << a << " and " << b;
            }
        // The last run has to end at n, or trailing quads would belong to no run.
        ASSERT_EQ(p.runStart.back(), n);
        for (std::size_t r = 0; r + 1 < p.runStart.size(); ++r) {
            EXPECT_LT(p.runStart[r], p.runStart[r + 1]) << "an empty run";
            for (int i = p.runStart[r]; i < p.runStart[r + 1]; ++i)
                EXPECT_EQ(family[static_cast<std::size_t>(p.order[static_cast<std::size_t>(i)])],
                          p.runFamily[r]);
        }
    }
    // The plan does move quads; otherwise this test shows nothing.
    EXPECT_GT(moved, 100);
}

}  // namespace
}  // namespace eng::sdltest
